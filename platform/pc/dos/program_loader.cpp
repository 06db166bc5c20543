/*
 * Runs a registered native program as a DOS child process. createProcess copies an environment
 * (the given segment or the parent's), allocates the program's block, fills its PSP and records
 * the parent's PSP and DTA. runProgram then switches the stack, current PSP, DTA and vector 22h to
 * the child and calls its main. A ProgramExit exception carries an exit status or a resident
 * request back here. endProcess restores the vectors saved in the PSP, frees or shrinks the
 * memory, and puts back the parent's PSP and DTA, so it must run with the record taken before the
 * switch.
 */
#include "platform/pc/dos/private/program_loader.h"

#include <algorithm>

#include "platform/pc/calls/environment_view.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/private/handles.h"
#include "platform/pc/dos/private/kernel.h"

namespace pc {

namespace {

// The memory block's name: "C:\QUILTON.EXE" gives "QUILTON". Everything from the first dot of the
// last component is dropped.
std::string baseName(std::string_view path) {
    const size_t slash = path.find_last_of("\\:");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return std::string(name.substr(0, name.find('.')));
}

// A program starts with its stack at the top of its block, in its own data
// segment (the paragraph after the PSP), as a small-model program has it.
FarPtr programStack(uint16_t psp, uint16_t paragraphs) {
    // Bytes in the block past the PSP, capped at 64 KiB so that any larger block still puts the
    // stack at offset 0xFFFE, the top word of the segment.
    const uint32_t bytes = (uint32_t(paragraphs) - PspView::kParagraphs) * 16;
    return FarPtr{uint16_t(psp + PspView::kParagraphs), uint16_t(std::min<uint32_t>(bytes, 0x10000) - 2)};
}

// What endProcess needs to return control to the parent: the parent's PSP and DTA, captured before
// runProgram replaces them.
struct ProcessRecord {
    uint16_t psp = 0;
    uint16_t parent = 0;
    FarPtr parentDta{};
};

// Reports failure through `error` and returns an empty record, leaving nothing allocated.
ProcessRecord createProcess(DosKernel& k, const RegisteredProgram& program, std::string_view tail,
                            uint16_t environmentSource, uint16_t& error) {
    const uint16_t parent = k.data.currentPsp();
    // A source of 0 copies the parent's environment, read from the parent's PSP.
    const uint16_t source =
        environmentSource != 0 ? environmentSource : PspView(k.machine.memory(), parent).environment();
    const auto environment =
        buildEnvironment(k, EnvironmentView(k.machine.memory(), source).strings(), program.path, parent);
    if (!environment) {
        error = dos_error::kNotEnoughMemory;
        return {};
    }
    // The block is first owned by the parent, like the environment. If it cannot be had, the
    // environment just made is released, so a failed start leaks nothing.
    const auto block = k.arena.allocate(program.paragraphs, parent);
    if (block.error != 0) {
        k.arena.release(*environment);
        error = block.error;
        return {};
    }
    const uint16_t psp = block.segment;
    // Only after both allocations succeed do the block and the environment pass to the new PSP, so
    // releaseOwnedBy(psp) frees both when the program ends.
    k.arena.setOwner(psp, psp);
    k.arena.setOwner(*environment, psp);
    k.arena.setName(psp, baseName(program.path));

    PspView view(k.machine.memory(), psp);
    // The PSP stores the block's end segment and the current vectors 22h/23h/24h, which endProcess
    // reads back to restore them.
    view.initialise({parent, uint16_t(psp + program.paragraphs), *environment, k.machine.vector(0x22),
                     k.machine.vector(0x23), k.machine.vector(0x24)});
    view.setCommandTail(tail);
    dos_handles::inherit(k, parent, psp);
    // The DTA is read here, before runProgram points it at the child's default DTA.
    return {psp, parent, k.data.dta()};
}

// Everything is read from the PSP before its block is released or resized.
void endProcess(DosKernel& k, const ProcessRecord& process, uint8_t status, Termination how, uint16_t keep) {
    PspView view(k.machine.memory(), process.psp);
    k.machine.setVector(0x22, view.terminateAddress());
    k.machine.setVector(0x23, view.breakHandler());
    k.machine.setVector(0x24, view.criticalHandler());
    if (how == Termination::Resident) {
        // DOS keeps at least the PSP; a resident keeps its files open too.
        k.arena.resize(process.psp, std::max<uint16_t>(keep, 6));
    } else {
        // Files are closed while the PSP's handle table is still allocated, before memory goes
        // back.
        dos_handles::closeAll(k, process.psp);
        k.arena.releaseOwnedBy(process.psp);
    }
    k.data.setCurrentPsp(process.parent);
    k.data.setDta(process.parentDta);
    // Stored for function 4Dh, together with how the program ended.
    k.data.setReturnCode(status, how);
}

}  // namespace

std::optional<uint16_t> buildEnvironment(DosKernel& k, const std::vector<std::string>& strings,
                                         std::string_view programPath, uint16_t owner) {
    // DOS records the program's path behind the strings from version 3 on.
    const bool withPath = k.machine.settings().dosMajor >= 3;
    // Rounded up to whole paragraphs: 37 bytes take 3 paragraphs (48 bytes), the last 11 written
    // as zero.
    const std::string bytes =
        withPath ? EnvironmentView::layout(strings, programPath) : EnvironmentView::layout(strings);
    const uint16_t paragraphs = uint16_t((bytes.size() + 15) / 16);
    const auto block = k.arena.allocate(paragraphs, owner);
    if (block.error != 0) return std::nullopt;
    for (size_t i = 0; i < size_t(paragraphs) * 16; ++i) {
        k.machine.memory().write8(FarPtr{block.segment, uint16_t(i)}, i < bytes.size() ? uint8_t(bytes[i]) : 0);
    }
    return block.segment;
}

// Splits on space, tab or CR; runs of separators give no empty words and quotes are not special: "
// a  b\r" gives {"a", "b"}.
std::vector<std::string> splitArguments(std::string_view tail) {
    std::vector<std::string> words;
    std::string current;
    for (char c : tail) {
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!current.empty()) words.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) words.push_back(current);
    return words;
}

ExecResult runProgram(DosKernel& k, const RegisteredProgram& program, std::string_view tail,
                      uint16_t environmentSource) {
    ExecResult result;
    // On failure nothing about the machine has been changed yet, so returning at once is enough.
    const ProcessRecord process = createProcess(k, program, tail, environmentSource, result.error);
    if (result.error != 0) return result;

    Machine& machine = k.machine;
    const bool interruptsWereOn = machine.interruptsEnabled();
    const FarPtr parentStack = machine.stack();
    machine.setStack(programStack(process.psp, program.paragraphs));
    k.data.setCurrentPsp(process.psp);
    k.data.setDta(PspView(machine.memory(), process.psp).defaultDta());
    // Set after the PSP has saved the parent's vector 22h, so the PSP records where the parent
    // continues.
    machine.setVector(0x22, k.parentReturn);

    ProgramContext context;
    context.psp = process.psp;
    // Code and stack share the segment right after the PSP.
    context.codeSegment = uint16_t(process.psp + PspView::kParagraphs);
    context.path = program.path;
    // The tail is read back from the PSP, so main sees it as stored there rather than as passed
    // in.
    context.commandTail = PspView(machine.memory(), process.psp).commandTail();
    context.args = splitArguments(context.commandTail);

    Termination how = Termination::Normal;
    uint16_t keep = 0;
    try {
        result.status = uint8_t(program.main(machine, context));
    } catch (const ProgramExit& exit) {
        result.status = exit.status;
        // A non-resident exit takes the reason recorded in abortReason, if any, else Normal.
        how = exit.keepResident ? Termination::Resident : k.abortReason.value_or(Termination::Normal);
        keep = exit.keepParagraphs;
    } catch (...) {
        // The whole run ends; DOS is still left in order for whoever looks.
        k.abortReason.reset();
        endProcess(k, process, 0, Termination::Normal, 0);
        machine.setStack(parentStack);
        throw;
    }
    // Cleared so that a reason from this run cannot apply to the next program.
    k.abortReason.reset();
    endProcess(k, process, result.status, how, keep);
    machine.setStack(parentStack);
    // The program may have ended deep inside a handler that had turned interrupts off.
    if (interruptsWereOn)
        machine.sti();
    else
        machine.cli();
    return result;
}

}  // namespace pc
