// Reading and writing through a handle of the current program, as functions
// 3Fh and 40h do, and the console functions when standard input or output is
// redirected: the console (reads are lines typed with echo, writes go to the
// screen and the host untouched), a device (nothing to read, writes taken
// whole), or a host file whose bytes move through the disk BIOS.
#pragma once

#include <cstdint>

#include "platform/pc/calls/dos_error.h"
#include "platform/pc/core/memory.h"

namespace pc {

struct DosKernel;

namespace handle_io {

// The bytes moved, or the DOS error.
DosResult<uint16_t> read(DosKernel& kernel, uint16_t handle, FarPtr buffer, uint16_t count);
DosResult<uint16_t> write(DosKernel& kernel, uint16_t handle, FarPtr buffer, uint16_t count);
// Whether the handle is the console device (CON); false for a handle not open.
bool isConsole(DosKernel& kernel, uint16_t handle);

}  // namespace handle_io
}  // namespace pc
