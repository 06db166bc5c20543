// The console functions (01h-0Ch) read standard input and write standard
// output: handles 0 and 1 of the current program. While these are the
// console, keys come from the keyboard and text goes to the screen; once the
// command interpreter has redirected one to a file or a device, bytes come
// from it or go to it. Past the end of a redirected input every key read
// finds Ctrl-Z, the end-of-file mark, so a program that waits for a key goes on.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc/core/memory.h"

namespace pc {

struct DosKernel;

namespace standard_io {

inline constexpr uint8_t kEndOfFile = 0x1A;  // Ctrl-Z

bool inputRedirected(DosKernel& kernel);
// A key: from the keyboard (waiting as console_input does), or the next byte
// of the redirected input.
uint8_t readKey(DosKernel& kernel);
// A line of the redirected input for function 0Ah: up to a CR, an LF or a CR
// LF (not included), or the end; at most capacity - 1 characters. It is
// echoed to standard output as a typed line is.
std::string readRedirectedLine(DosKernel& kernel, size_t capacity);

void writeOutput(DosKernel& kernel, FarPtr text, uint16_t count);
void writeOutput(DosKernel& kernel, uint8_t character);

}  // namespace standard_io
}  // namespace pc
