// The BIOS keyboard translation: a make code and the shift state become the
// word stored in the keyboard buffer, (scan code << 8) | character. Used by
// the INT 09h handler; kept apart so that the table stays out of the handler.
#pragma once

#include <cstdint>

namespace pc {

// 0 when the combination gives no key (Ctrl with a digit, say). Extended
// (E0-prefixed) grey keys give character 0 and their scan code, whatever
// Num Lock and Shift say: this BIOS does not use the E0 marker in the buffer.
uint16_t translateMakeCode(uint8_t makeCode, uint8_t shiftState, bool extended);

// Make codes of the shift keys, whose presses only change the shift state.
namespace scan {
inline constexpr uint8_t Ctrl = 0x1D;
inline constexpr uint8_t LeftShift = 0x2A;
inline constexpr uint8_t RightShift = 0x36;
inline constexpr uint8_t Alt = 0x38;
inline constexpr uint8_t CapsLock = 0x3A;
inline constexpr uint8_t NumLock = 0x45;
inline constexpr uint8_t ScrollLock = 0x46;
inline constexpr uint8_t Insert = 0x52;
inline constexpr uint8_t ExtendedPrefix = 0xE0;
inline constexpr uint8_t BreakBit = 0x80;
}  // namespace scan

}  // namespace pc
