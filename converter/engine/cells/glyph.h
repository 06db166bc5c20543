// One text cell as it is written: a code page 437 character and its text
// attribute byte (bits 0..3 foreground, bits 4..6 background, bit 7 blink,
// which art viewers and the preview show as a bright background instead).
#pragma once

#include <cstdint>

namespace quilton::engine {

struct Glyph {
    uint8_t character;
    uint8_t attribute;
};

inline constexpr uint8_t kForegroundBits = 0x0F;
inline constexpr uint8_t kBlinkBit = 0x80;

// Foreground 0..15 on background 0..15; a background of 8..15 is the blink bit.
constexpr uint8_t textAttribute(int foreground, int background) {
    return uint8_t(foreground | (background & 7) << 4 | (background >= 8 ? kBlinkBit : 0));
}
constexpr int foregroundOf(uint8_t attribute) { return attribute & kForegroundBits; }
constexpr int backgroundOf(uint8_t attribute) { return (attribute >> 4 & 7) | (attribute & kBlinkBit ? 8 : 0); }

}  // namespace quilton::engine
