// Typed calls of the interrupts that the BIOS and DOS make so that programs
// can hook them: the user timer tick (INT 1Ch, from the BIOS's INT 08h), the
// critical-error handler (INT 24h, from DOS when a drive fails) and the idle
// call (INT 28h, from DOS while a console read waits); and INT 20h, the old
// way for a program to end.
#pragma once

#include <cstdint>

#include "platform/pc/core/memory.h"

namespace pc {

class Machine;

namespace int1c {
void userTick(Machine& machine);
}  // namespace int1c

namespace int24 {
struct CriticalError {
    uint8_t ah = 0;         // bit 0 set: a write; bits 1-2: the area of the disk
    uint8_t al = 0;         // the drive, 0 = A:
    uint16_t di = 0;        // the error code in the low byte
    FarPtr deviceHeader{};  // BP:SI
};
// The handler's answer in AL: 0 ignore, 1 retry, 2 abort, 3 fail.
uint8_t criticalError(Machine& machine, const CriticalError& error);
}  // namespace int24

namespace int28 {
void idle(Machine& machine);
}  // namespace int28

namespace int20 {
[[noreturn]] void terminate(Machine& machine);
}  // namespace int20

}  // namespace pc
