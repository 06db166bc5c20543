// INT 21h process functions: 31h keep resident, 4Bh load and execute, 4Ch
// exit, 4Dh return code, 50h/51h/62h the current PSP. Ending a program
// unwinds it from any depth up to the loader that started it.

#include "platform/pc/calls/dos_text.h"
#include "platform/pc/calls/exec_block.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/private/kernel.h"
#include "platform/pc/dos/private/program_loader.h"

namespace pc {

namespace {

void keepResident(DosKernel&, Registers& r) {  // 31h: AL status, DX paragraphs
    throw ProgramExit{r.al(), true, r.dx};
}

// The full DOS path of a program name as EXEC gets it.
std::string execPath(DosKernel& k, const std::string& name) {
    const ResolvedPath path = k.resolve(name);
    if (path.error != 0) return name;
    return path.dosPath();
}

void execute(DosKernel& k, Registers& r) {  // 4Bh AL=0: DS:DX program, ES:BX parameter block
    if (r.al() != 0) return DosKernel::fail(r, dos_error::kInvalidFunction);
    Memory& memory = k.machine.memory();
    const std::string name = readAsciz(memory, FarPtr{r.ds, r.dx});
    const RegisteredProgram* program = k.programs.find(execPath(k, name));
    if (program == nullptr) program = k.programs.find(ProgramRegistry::fullPath(name));
    if (program == nullptr) return DosKernel::fail(r, dos_error::kFileNotFound);

    const ExecParameterBlock block(memory, FarPtr{r.es, r.bx});
    const uint16_t environment = block.environment();
    const std::string tail = block.tailText();

    ExecResult result;
    {
        InDosRelease running(k.data);
        result = runProgram(k, *program, tail, environment);
    }
    if (result.error != 0) return DosKernel::fail(r, result.error);
    r.ax = 0;
}

void exitProgram(DosKernel&, Registers& r) {  // 4Ch: AL status
    throw ProgramExit{r.al(), false, 0};
}

void returnCode(DosKernel& k, Registers& r) { r.ax = k.data.returnCode(); }  // 4Dh

void setPsp(DosKernel& k, Registers& r) { k.data.setCurrentPsp(r.bx); }  // 50h

void getPsp(DosKernel& k, Registers& r) { r.bx = k.data.currentPsp(); }  // 51h, 62h

}  // namespace

void addProcessServices(DosServiceTable& table) {
    table[0x31] = keepResident;
    table[0x4B] = execute;
    table[0x4C] = exitProgram;
    table[0x4D] = returnCode;
    table[0x50] = setPsp;
    table[0x51] = getPsp;
    table[0x62] = getPsp;
}

}  // namespace pc
