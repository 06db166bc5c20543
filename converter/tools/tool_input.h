// Mouse steps the image tools share, on top of UiContext's reads.
#pragma once

#include <cstdint>

#include "converter/ui/ui_context.h"

namespace quilton {

// Reads the mouse until a button is down; returns that button word with
// (x, y) the position of the same read.
int16_t WaitForPress(UiContext& ui, int16_t& x, int16_t& y);

// Mouse function 0: default ranges, centred, pointer hidden.
void ResetMouseDriver(UiContext& ui);

}  // namespace quilton
