/*
 * Moves NUL-terminated strings between host strings and the PC's memory, and upper-cases whole
 * strings with the header's per-character ASCII fold.
 */
#include "platform/pc/calls/dos_text.h"

namespace pc {

// Stops at the first NUL or after maxLength bytes, so an unterminated string comes back cut at
// maxLength.
std::string readAsciz(const Memory& memory, FarPtr at, size_t maxLength) {
    std::string text;
    for (size_t i = 0; i < maxLength; ++i) {
        const uint8_t c = memory.read8(at + uint16_t(i));
        if (c == 0) break;
        text.push_back(char(c));
    }
    return text;
}

FarPtr writeAsciz(Memory& memory, FarPtr at, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) memory.write8(at + uint16_t(i), uint8_t(text[i]));
    memory.write8(at + uint16_t(text.size()), 0);
    return at;
}

std::string asciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = asciiUpper(c);
    return out;
}

}  // namespace pc
