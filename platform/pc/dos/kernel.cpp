/*
 * Builds the DOS kernel on a machine. The constructor formats the memory arena, fills the INT 21h
 * service table, installs the interrupt vectors and then creates the root process, whose PSP needs
 * both the arena and the vectors. INT 21h looks up AH in the table and runs that service, which
 * reports errors through fail.
 */
#include "platform/pc/dos/private/kernel.h"

#include <cstdio>

#include "platform/pc/bios/disk.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/private/program_loader.h"

namespace pc {

namespace {
constexpr uint16_t kRootParagraphs = 0x20;
}  // namespace

DosKernel::DosKernel(Machine& m)
    : machine(m),
      data(m.memory()),
      arena(m.memory(), dos_layout::kFirstMcbSegment, dos_layout::kTopOfMemory),
      files(DiskBios::of(m)),
      console(m) {
    data.initialise(dos_layout::kFirstMcbSegment);
    arena.format();
    addConsoleServices(services);
    addFileServices(services);
    addDirectoryServices(services);
    addMemoryServices(services);
    addProcessServices(services);
    addVectorServices(services);
    installVectors();
    createRootProcess();
}

// DOS's error convention: the code in AX and carry set; int21 clears carry before each service, so
// one that succeeds leaves it clear.
void DosKernel::fail(Registers& r, uint16_t error) {
    r.ax = error;
    r.setCarry(true);
}

PspView DosKernel::currentPsp() { return PspView(machine.memory(), data.currentPsp()); }

void DosKernel::int21(Registers& r) {
    InDosScope inDos(data);
    // Interrupts are enabled during the service, so a timer tick can arrive while the InDos scope
    // marks DOS busy.
    machine.sti();
    r.setCarry(false);
    const uint8_t function = r.ah();
    const DosService service = services[function];
    if (service == nullptr) {
        fail(r, dos_error::kInvalidFunction);
        return;
    }
    try {
        service(*this, r);
    } catch (MachineFault& fault) {
        char name[16];
        std::snprintf(name, sizeof name, "INT 21h AH=%02Xh", function);
        fault.locate(name);
        throw;
    }
}

void DosKernel::installVectors() {
    machine.setVector(0x21, machine.allocateRomEntry([this](Machine&, Registers& r) { int21(r); }, "INT 21h"));
    machine.setVector(0x20, machine.allocateRomEntry(
                                [](Machine&, Registers&) {
                                    throw ProgramExit{0, false, 0};
                                },
                                "INT 20h program end"));
    parentReturn = machine.allocateRomEntry([](Machine&, Registers&) {}, "INT 22h back in the parent");
    machine.setVector(0x22, parentReturn);
    defaultCriticalError =
        machine.allocateRomEntry([](Machine&, Registers& r) { r.setAL(3); }, "INT 24h DOS critical-error handler");
    machine.setVector(0x24, defaultCriticalError);
}

void DosKernel::createRootProcess() {
    // The process that owns the machine before any program runs: the
    // interpreter's permanent part, with the master environment.
    const auto block = arena.allocate(kRootParagraphs, 0);
    rootPsp = block.segment;
    arena.setOwner(rootPsp, rootPsp);
    arena.setName(rootPsp, "COMMAND");
    const std::string comspec = ProgramRegistry::fullPath("COMMAND.COM");
    const uint16_t environment =
        buildEnvironment(*this, {"COMSPEC=" + comspec, "PATH=C:\\"}, comspec, rootPsp).value_or(0);
    PspView psp(machine.memory(), rootPsp);
    psp.initialise({rootPsp, uint16_t(rootPsp + kRootParagraphs), environment, machine.vector(0x22),
                    machine.vector(0x23), machine.vector(0x24)});
    // Handles 0, 1 and 2 point at the console entry without adding references, which is harmless
    // because release never frees the console.
    for (uint16_t handle = 0; handle < 3; ++handle) psp.setHandle(handle, FileTable::kConsole);
    data.setCurrentPsp(rootPsp);
    data.setDta(psp.defaultDta());
}

}  // namespace pc
