// The Paint stage's tools: the colour picker, the flood fill with its mouse
// loop, and the polyline tool.
#pragma once

#include <cstdint>

#include "converter/ui/ui_context.h"

namespace quilton {

struct FillState {
    int16_t FillColour = 0;
    int16_t FillTarget = 0;
};

// Shows the 16 colour buttons over the strip, stores the chosen colour into
// CurrentColour and returns it; puts the strip back when it ends.
int16_t PickColour(UiContext& ui, int16_t& CurrentColour);
// Left clicks fill, the right button ends; re-saves the strip and discards
// waiting keystrokes when it ends. The result is not used.
int16_t FillTool(UiContext& ui, int16_t CurrentColour, FillState& fill);
// Polylines of 3-pixel segments in CurrentColour until a right click with no
// polyline open.
void LineTool(UiContext& ui, int16_t CurrentColour);

}  // namespace quilton
