/*
 * Lets native code call DOS as a program would: dosCall raises INT 21h on the machine and returns
 * the registers as DOS leaves them. execProgram builds on writeAsciz and dosCall to lay out a
 * path, command tail, parameter block and blank FCB in one caller-given area of kExecAreaBytes,
 * then issues EXEC 4B00h.
 */
#include "platform/pc/calls/dos_call.h"

#include <algorithm>

#include "platform/pc/core/machine.h"

namespace pc {

// The registers are taken by value, so the interrupt changes this copy and the caller's set stays
// as it was.
Registers dosCall(Machine& machine, Registers registers) {
    machine.interrupt(0x21, registers);
    return registers;
}

std::string readAsciz(const Memory& memory, FarPtr at, size_t maxLength) {
    std::string text;
    for (size_t i = 0; i < maxLength; ++i) {
        const uint8_t c = memory.read8(at + uint16_t(i));
        if (c == 0) break;
        text.push_back(char(c));
    }
    return text;
}

void writeAsciz(Memory& memory, FarPtr at, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) memory.write8(at + uint16_t(i), uint8_t(text[i]));
    memory.write8(at + uint16_t(text.size()), 0);
}

Registers execProgram(Machine& machine, FarPtr area, std::string_view path, std::string_view tail) {
    constexpr uint16_t kPathAt = 0x000, kTailAt = 0x080, kBlockAt = 0x100, kFcbAt = 0x110;
    Memory& memory = machine.memory();
    writeAsciz(memory, area + kPathAt, path.substr(0, 127));
    // With a 200-character tail, 126 characters are written and the CR lands at 80h+127 = FFh,
    // just before the block at 100h.
    const size_t length = std::min(tail.size(), kMaxCommandTail);
    memory.write8(area + kTailAt, uint8_t(length));
    for (size_t i = 0; i < length; ++i) memory.write8(area + uint16_t(kTailAt + 1 + i), uint8_t(tail[i]));
    memory.write8(area + uint16_t(kTailAt + 1 + length), '\r');
    for (uint16_t i = 0; i < 16; ++i) memory.write8(area + uint16_t(kFcbAt + i), i >= 1 && i <= 11 ? ' ' : 0);
    const FarPtr block = area + kBlockAt;
    memory.write16(block, 0);  // a copy of the caller's environment
    memory.writeFar(block.linear() + 2, area + kTailAt);
    memory.writeFar(block.linear() + 6, area + kFcbAt);
    memory.writeFar(block.linear() + 10, area + kFcbAt);

    // EXEC expects the path at DS:DX and the parameter block at ES:BX, both inside the area's
    // segment.
    Registers r;
    r.ax = 0x4B00;
    r.ds = area.segment;
    r.dx = uint16_t(area.offset + kPathAt);
    r.es = area.segment;
    r.bx = block.offset;
    return dosCall(machine, r);
}

}  // namespace pc
