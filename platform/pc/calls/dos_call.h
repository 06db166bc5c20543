// How native code calls DOS as a program does: INT 21h with a register set,
// and the NUL-terminated strings passed in the PC's memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/pc/core/memory.h"
#include "platform/pc/core/registers.h"

namespace pc {

class Machine;

// INT 21h; returns the registers as DOS leaves them.
Registers dosCall(Machine& machine, Registers registers);

std::string readAsciz(const Memory& memory, FarPtr at, size_t maxLength = 128);
// Writes the text and a NUL.
void writeAsciz(Memory& memory, FarPtr at, std::string_view text);

// Bytes that execProgram lays out in its area: the path (128), the command
// tail (length, at most 126 characters, CR), the parameter block, a blank FCB.
inline constexpr uint16_t kExecAreaBytes = 0x120;
inline constexpr size_t kMaxCommandTail = 126;

// Starts a program as another program does, through EXEC (4B00h) with a
// copy of the caller's environment; returns the registers as DOS leaves them.
Registers execProgram(Machine& machine, FarPtr area, std::string_view path, std::string_view tail);

}  // namespace pc
