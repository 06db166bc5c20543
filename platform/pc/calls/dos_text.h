// Text as DOS passes it: NUL-terminated strings in the PC's memory, and the
// ASCII letter-case folding DOS applies to names (only a..z, every other
// byte unchanged, whatever the host's locale says).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/pc/core/memory.h"

namespace pc {

std::string readAsciz(const Memory& memory, FarPtr at, size_t maxLength = 128);
// Writes the text and a NUL; returns where it starts.
FarPtr writeAsciz(Memory& memory, FarPtr at, std::string_view text);

constexpr char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
std::string asciiUpper(std::string_view text);
// A drive letter in either case to its number (0 = A:); -1 for anything else.
constexpr int driveIndex(char letter) {
    const char upper = asciiUpper(letter);
    return (upper >= 'A' && upper <= 'Z') ? upper - 'A' : -1;
}

}  // namespace pc
