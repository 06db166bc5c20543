// The capture action: in VGA mode 13h, the 256 colour registers to PalPath
// and then the 64000 pixel bytes to ScrPath, byte by byte through a buffered
// stream whose buffer lies in the program's own block. Any other mode: nothing.
#pragma once

#include <cstdint>

namespace pc {
class Machine;
}

namespace quilcap {

void CaptureScreen(pc::Machine& machine, uint16_t segment);

}  // namespace quilcap
