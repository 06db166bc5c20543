// The Color stage's choices as they act on the palettes alone, with no
// screen: the working palette they change, the base-colour preview that is
// shown (and becomes the working palette at the reduction), and the
// full-colour palette that preview was made from. The interactive stage and
// the batch converter both go through these functions.
#pragma once

#include <cstdint>

#include "common/palette_file.h"
#include "converter/engine/colour/adjustments.h"

namespace quilton::engine {

struct PaletteChoices {
    common::Palette WorkPalette{};
    common::Palette ShownPalette{};
    // The full-colour palette whose base-colour preview ShownPalette is: the
    // working palette, or the working palette with the Level gains.
    common::Palette PreviewSource{};
    BoostOffsets boost{};
    int16_t ThreshApplied = 0;
    int16_t MonoApplied = 0;
};

// A freshly loaded picture's palette (each component keeps its low 6 bits) and its preview.
void StartPaletteChoices(PaletteChoices& choices, const common::Palette& loaded);

// Entering Level: after a Thresh or a Mono the gains start again from 100 %.
void BeginLevel(PaletteChoices& choices);
// One Level key: false, with nothing changed, for a key that is not one of the eight.
bool LevelKey(PaletteChoices& choices, uint8_t key);
// A whole Level visit that ends with the offsets given (each clamped to -20..60),
// as the keys that lead there would leave it.
void ChooseLevel(PaletteChoices& choices, BoostOffsets offsets);

void ChooseThresh(PaletteChoices& choices);
void ChooseMono(PaletteChoices& choices);

}  // namespace quilton::engine
