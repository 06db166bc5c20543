/*
 * Lets native code issue INT 21h with a register set and move NUL-terminated strings in and out of
 * PC memory.
 */
#include "platform/pc/dos_call.h"

#include "platform/pc/machine.h"

namespace pc {

Registers dosCall(Machine& machine, Registers registers) {
    // The registers are taken by value, updated by the interrupt and returned.
    machine.interrupt(0x21, registers);
    return registers;
}

// Stops at a NUL or after maxLength bytes, whichever comes first.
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
    // The NUL goes right after the text, at offset text.size().
    memory.write8(at + uint16_t(text.size()), 0);
}

}  // namespace pc
