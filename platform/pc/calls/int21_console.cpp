// INT 21h console functions: 01h, 02h, 06h, 07h, 08h, 09h, 0Ah, 0Bh.
#include "platform/pc/calls/int21.h"
#include "platform/pc/core/machine.h"

namespace pc::int21 {

// The interrupt runs on the by-value copy, which is then returned so callers can read the outputs.
// Every int21 wrapper goes through this function.
Registers call(Machine& machine, Registers registers) {
    machine.interrupt(0x21, registers);
    return registers;
}

void writeCharacter(Machine& machine, uint8_t character) {
    Registers r;
    r.setAH(0x02);
    r.setDL(character);
    call(machine, r);
}

std::optional<uint8_t> directConsoleInput(Machine& machine) {
    Registers r;
    r.setAH(0x06);
    // DL = FFh makes 06h read instead of write. A set zero flag means no key was waiting, which
    // maps to nullopt.
    r.setDL(0xFF);
    r = call(machine, r);
    if ((r.flags & flag::Zero) != 0) return std::nullopt;
    // The character comes back in AL.
    return r.al();
}

uint8_t readKeyWithEcho(Machine& machine) {
    Registers r;
    r.setAH(0x01);
    return call(machine, r).al();
}

uint8_t readKeyNoEcho(Machine& machine) {
    Registers r;
    r.setAH(0x07);
    return call(machine, r).al();
}

uint8_t readKeyNoEchoCheckingBreak(Machine& machine) {
    Registers r;
    r.setAH(0x08);
    return call(machine, r).al();
}

void writeString(Machine& machine, FarPtr dollarTerminated) {
    Registers r;
    r.setAH(0x09);
    r.ds = dollarTerminated.segment;
    r.dx = dollarTerminated.offset;
    call(machine, r);
}

void bufferedInput(Machine& machine, FarPtr buffer) {
    Registers r;
    r.setAH(0x0A);
    r.ds = buffer.segment;
    r.dx = buffer.offset;
    call(machine, r);
}

bool keyWaiting(Machine& machine) {
    Registers r;
    r.setAH(0x0B);
    // Any nonzero AL counts as a waiting key.
    return call(machine, r).al() != 0;
}

}  // namespace pc::int21
