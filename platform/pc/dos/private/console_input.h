// Keyboard input for DOS's console functions, from the BIOS keyboard buffer.
// An extended key (function and cursor keys) gives 0 at one read and its scan
// code at the next. A read that has to wait lets the host poll for input and
// calls INT 28h (DOS idle) while it waits, with InDOS still counting the call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pc {

struct DosKernel;

namespace console_input {

bool characterWaiting(DosKernel& kernel);
std::optional<uint8_t> takeCharacter(DosKernel& kernel);
uint8_t waitForCharacter(DosKernel& kernel);
// Buffered line input with echo and editing (Backspace, Esc): the line without
// its carriage return, at most capacity - 1 characters.
std::string readLine(DosKernel& kernel, size_t capacity);

}  // namespace console_input
}  // namespace pc
