// A host's pointer as the mouse driver's: a pixel in graphics mode, a text
// cell's corner in text mode, as a real driver moves in cells there.
#pragma once

#include <functional>

#include "platform/host/screen_picture.h"

namespace pc {
class Machine;
}

namespace host {

// `toPicture(width, height)` says where the host's pointer is in a screen
// picture of that size.
void movePointer(pc::Machine& machine, const std::function<PicturePoint(int width, int height)>& toPicture);

}  // namespace host
