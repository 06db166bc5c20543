// The capture action: in VGA mode 13h, the 256 colour registers to PalPath
// and the 64000 pixel bytes to ScrPath, byte by byte through a buffered
// stream whose buffer lies in the program's own block. Any other mode: nothing.
// A capture writes both files or neither: each is written under a temporary
// name first, and the two take their names only when both are whole; a
// QUILTON.PAL or QUILTON.SCR that may not be replaced (read-only, a folder)
// leaves both as they were.
#pragma once

#include <cstdint>

namespace pc {
class Machine;
}

namespace quilcap {

void CaptureScreen(pc::Machine& machine, uint16_t segment);

}  // namespace quilcap
