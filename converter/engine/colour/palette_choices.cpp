// The Color stage's palette work: each choice changes the working palette or
// the gains, and the preview is rebuilt from its full-colour source.
#include "converter/engine/colour/palette_choices.h"

#include <algorithm>

#include "converter/engine/colour/base_colours.h"

namespace quilton::engine {

namespace {

void PreviewWorkPalette(PaletteChoices& choices) {
    // The preview source is a copy of the working palette, so any gains held in boost do not show.
    choices.PreviewSource = choices.WorkPalette;
    BuildShownPalette(choices.PreviewSource, choices.ShownPalette);
}

void PreviewGains(PaletteChoices& choices) {
    // The gains go only into the copy. WorkPalette stays ungained, so each key recomputes from the
    // same base and gains do not compound.
    ApplyGains(choices.WorkPalette, choices.boost, choices.PreviewSource);
    BuildShownPalette(choices.PreviewSource, choices.ShownPalette);
}

}  // namespace

void StartPaletteChoices(PaletteChoices& choices, const common::Palette& loaded) {
    // Clearing everything, including the offsets and both applied flags, means nothing carries
    // over from an earlier picture.
    choices = PaletteChoices{};
    choices.WorkPalette = common::sixBitPalette(loaded);
    PreviewWorkPalette(choices);
}

void BeginLevel(PaletteChoices& choices) {
    // Only StartPaletteChoices clears the flags, so after one Thresh or Mono every later Level
    // visit starts from zero offsets.
    if (choices.MonoApplied != 0 || choices.ThreshApplied != 0) choices.boost = BoostOffsets{};
}

bool LevelKey(PaletteChoices& choices, uint8_t key) {
    if (!ApplyBoostKey(choices.boost, key)) return false;
    PreviewGains(choices);
    return true;
}

void ChooseLevel(PaletteChoices& choices, BoostOffsets offsets) {
    BeginLevel(choices);
    const auto clamp = [](int16_t offset) { return std::clamp(offset, kBoostMinimum, kBoostMaximum); };
    // The given offsets replace the current ones instead of adding to them, within the same limits
    // as ApplyBoostKey.
    choices.boost = BoostOffsets{clamp(offsets.BoostRed), clamp(offsets.BoostGreen), clamp(offsets.BoostBlue)};
    PreviewGains(choices);
}

void ChooseThresh(PaletteChoices& choices) {
    // This changes the working palette itself, and the preview then drops any gains, though the
    // offsets stay until BeginLevel.
    ThresholdPalette(choices.WorkPalette);
    choices.ThreshApplied = 1;
    PreviewWorkPalette(choices);
}

void ChooseMono(PaletteChoices& choices) {
    GreyPalette(choices.WorkPalette);
    choices.MonoApplied = 1;
    PreviewWorkPalette(choices);
}

}  // namespace quilton::engine
