// Drive faults and the critical-error path. A drive can be made write-
// protected or not ready; a disk operation that meets the fault calls INT 24h
// (AH bit 7 clear: a disk error; bit 0 set for a write; AL the drive; DI the
// error: 0 write-protect, 2 not ready) and does what the handler answers:
//   0 ignore  - a write reports every byte written and writes nothing; any
//               other call fails (error 5 on a write-protected drive, 21 on a
//               drive that is not ready), as it has nothing to give back;
//   1 retry   - asks again while the fault lasts (at most 64 times, then fails);
//   2 abort   - ends the program (4Dh reports "critical error");
//   3 fail    - the call fails with the error above.
// Reads, opens for reading and look-ups work on a write-protected drive.
#pragma once

#include <cstdint>

namespace pc {

struct DosKernel;

enum class DiskAccess { Read, Write };

struct DiskCheck {
    enum class Outcome { Proceed, Fail, PretendDone };
    Outcome outcome = Outcome::Proceed;
    uint16_t error = 0;
};

// canPretend: the operation is a write whose "ignore" may report success.
DiskCheck checkDrive(DosKernel& kernel, int drive, DiskAccess access, bool canPretend = false);

}  // namespace pc
