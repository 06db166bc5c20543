// Graphics set-up and the loading of the captured picture: the palette file
// into the colour registers, the picture file straight into display memory.
#pragma once

#include "converter/flow/quilton_state.h"

namespace quilton {

// Opens the 320 x 200 x 256 screen; on failure prints the graphics error line
// and ends with status 1.
void OpenGraphics(Quilton& q);
// Loads QUILTON.PAL and QUILTON.SCR, builds the preview palette, saves the
// strip and resets the mouse driver.
void LoadPicture(Quilton& q);

}  // namespace quilton
