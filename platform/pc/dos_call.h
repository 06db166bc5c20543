// How native code calls DOS as a program does: INT 21h with a register set,
// and the NUL-terminated strings passed in the PC's memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/pc/memory.h"
#include "platform/pc/registers.h"

namespace pc {

class Machine;

// INT 21h; returns the registers as DOS leaves them.
Registers dosCall(Machine& machine, Registers registers);

std::string readAsciz(const Memory& memory, FarPtr at, size_t maxLength = 128);
// Writes the text and a NUL.
void writeAsciz(Memory& memory, FarPtr at, std::string_view text);

}  // namespace pc
