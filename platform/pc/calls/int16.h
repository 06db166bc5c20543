// Typed calls of the keyboard BIOS (INT 16h).
#pragma once

#include <cstdint>
#include <optional>

namespace pc {

class Machine;

namespace int16 {

uint16_t readKey(Machine& machine);                 // 00h: waits; (scan code << 8) | character
std::optional<uint16_t> peekKey(Machine& machine);  // 01h: the next key, left in the buffer
uint8_t shiftFlags(Machine& machine);               // 02h
bool storeKey(Machine& machine, uint16_t key);      // 05h: false when the buffer is full

}  // namespace int16
}  // namespace pc
