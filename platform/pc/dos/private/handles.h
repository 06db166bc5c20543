// Handle numbers of the current program: its job file table (in the PSP)
// maps each to a system file table entry. Opening takes the lowest free
// number; a child inherits every open handle of its parent.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pc/calls/dos_error.h"

namespace pc {

struct DosKernel;
struct OpenFile;

namespace dos_handles {

// The open file behind a handle of the current program; null when the handle is not open.
OpenFile* lookup(DosKernel& kernel, uint16_t handle);
// Whether the current program has a free handle number.
bool hasFreeHandle(DosKernel& kernel);
// Gives the system file entry the lowest free handle number of the current program.
std::optional<uint16_t> assign(DosKernel& kernel, uint8_t entry);
// 0, or 6 when the handle is not open.
uint16_t close(DosKernel& kernel, uint16_t handle);
// The lowest free handle number for the file behind `handle`: 6 when that is
// not open, 4 when no number is free.
DosResult<uint16_t> duplicate(DosKernel& kernel, uint16_t handle);
// Makes `to` a handle for the file behind `handle`, closing what `to` had open:
// 0, or 6 when `handle` is not open or `to` is no handle number.
uint16_t forceDuplicate(DosKernel& kernel, uint16_t handle, uint16_t to);
void closeAll(DosKernel& kernel, uint16_t psp);
void inherit(DosKernel& kernel, uint16_t parentPsp, uint16_t childPsp);

}  // namespace dos_handles
}  // namespace pc
