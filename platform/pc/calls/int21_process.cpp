// INT 21h memory and process functions: 31h, 48h..4Dh, 50h, 51h, 62h.
#include "platform/pc/calls/exec_block.h"
#include "platform/pc/calls/int21.h"
#include "platform/pc/core/faults.h"
#include "platform/pc/core/machine.h"

namespace pc::int21 {

namespace {

// On carry, AX is the error and BX the largest block that could be had. Otherwise AX is the new
// block's segment. For example carry with AX = 8 and BX = 100h gives error 8 and largest 256.
Allocation allocation(const Registers& r) {
    Allocation out;
    if (r.carry()) {
        out.error = r.ax;
        out.largest = r.bx;
    } else {
        out.segment = r.ax;
    }
    return out;
}

}  // namespace

Allocation allocateMemory(Machine& machine, uint16_t paragraphs) {
    Registers r;
    r.setAH(0x48);
    r.bx = paragraphs;
    return allocation(call(machine, r));
}

DosStatus freeMemory(Machine& machine, uint16_t segment) {
    Registers r;
    r.setAH(0x49);
    r.es = segment;
    r = call(machine, r);
    return DosStatus{r.carry() ? r.ax : uint16_t(0)};
}

Allocation resizeMemory(Machine& machine, uint16_t segment, uint16_t paragraphs) {
    Registers r;
    r.setAH(0x4A);
    r.es = segment;
    r.bx = paragraphs;
    r = call(machine, r);
    Allocation out = allocation(r);
    // The segment is taken from the argument on success, so it does not depend on what AX held.
    if (!r.carry()) out.segment = segment;
    return out;
}

void keepResident(Machine& machine, uint8_t status, uint16_t paragraphs) {
    Registers r;
    r.setAH(0x31);
    r.setAL(status);
    r.dx = paragraphs;
    // The returned registers are ignored because DOS normally never comes back from 31h.
    call(machine, r);
    throw ProgramExit{status, true, paragraphs};  // only if something kept DOS from ending it
}

DosStatus exec(Machine& machine, FarPtr path, FarPtr parameterBlock) {
    Registers r;
    r.ax = 0x4B00;
    r.ds = path.segment;
    r.dx = path.offset;
    r.es = parameterBlock.segment;
    r.bx = parameterBlock.offset;
    r = call(machine, r);
    return DosStatus{r.carry() ? r.ax : uint16_t(0)};
}

DosStatus execProgram(Machine& machine, FarPtr area, std::string_view path, std::string_view tail) {
    // exec is given area as its DS:DX path, so layoutExecArea must put the path at the start of
    // area. It returns the address of the parameter block.
    const FarPtr block = layoutExecArea(machine.memory(), area, path, tail);
    return exec(machine, area, block);
}

void exit(Machine& machine, uint8_t status) {
    Registers r;
    r.setAH(0x4C);
    r.setAL(status);
    call(machine, r);
    // The fields are the status, not resident, and no paragraphs kept.
    throw ProgramExit{status, false, 0};  // only if something kept DOS from ending it
}

ReturnCode returnCode(Machine& machine) {
    Registers r;
    r.setAH(0x4D);
    r = call(machine, r);
    // AL is the child's exit status and AH how it ended.
    return ReturnCode{r.al(), r.ah()};
}

void setCurrentPsp(Machine& machine, uint16_t psp) {
    Registers r;
    r.setAH(0x50);
    r.bx = psp;
    call(machine, r);
}

uint16_t getCurrentPsp(Machine& machine) {
    Registers r;
    r.setAH(0x51);
    // 51h and 62h both return the PSP segment in BX.
    return call(machine, r).bx;
}

uint16_t getPspAddress(Machine& machine) {
    Registers r;
    r.setAH(0x62);
    return call(machine, r).bx;
}

}  // namespace pc::int21
