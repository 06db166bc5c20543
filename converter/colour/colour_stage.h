// The colour operations that run on the screen: the Color stage's three
// palette adjustments with their base-colour preview, and the one-time
// reduction of the picture to the 16 base colours with its progress line.
#pragma once

#include <cstdint>

#include "common/palette_file.h"
#include "converter/engine/colour/palette_choices.h"
#include "converter/engine/colour/reduction.h"
#include "converter/ui/ui_context.h"

namespace quilton {

struct ColourState : engine::PaletteChoices {
    engine::RemapTable remap{};
};

// Keyboard-driven gains per channel under the "Boost +-" caption; returns 0
// when a key other than the eight letters ends it.
int16_t Boost(UiContext& ui, ColourState& colour);
void ApplyThresh(UiContext& ui, ColourState& colour);
void ApplyMono(UiContext& ui, ColourState& colour);

void ReduceToBaseColours(UiContext& ui, ColourState& colour);

}  // namespace quilton
