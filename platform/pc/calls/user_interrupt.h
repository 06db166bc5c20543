// A software interrupt on one of the user vectors (60h..67h) with a word in
// AX: how a program talks to a resident copy of itself. Nothing comes back.
#pragma once

#include <cstdint>

namespace pc {

class Machine;

void callUserInterrupt(Machine& machine, uint8_t number, uint16_t ax);

}  // namespace pc
