// Palette adjustments of the Color stage: the per-channel gain preview,
// quantising to four levels, and turning the palette grey.
#pragma once

#include <cstdint>

#include "common/palette_file.h"

namespace quilton::engine {

// Gain offsets per channel, each within -20..60; gain = 100 + 5 x offset per cent.
struct BoostOffsets {
    int16_t BoostRed = 0, BoostGreen = 0, BoostBlue = 0;
};

inline constexpr int16_t kBoostMinimum = -20;
inline constexpr int16_t kBoostMaximum = 60;

// A/a all channels up/down, R/r, G/g, B/b one channel; then clamps.
// Any other key returns false and leaves the offsets as they were.
bool ApplyBoostKey(BoostOffsets& offsets, uint8_t key);

// `work` with the gains applied, in full colour.
void ApplyGains(const common::Palette& work, const BoostOffsets& offsets, common::Palette& gained);

// The base-colour preview of `work` with the gains applied; `work` is not changed.
void BoostPreview(const common::Palette& work, const BoostOffsets& offsets, common::Palette& shown);

// Every component to 0, 21, 42 or 63 by the quarter of the 0..63 scale it falls in.
void ThresholdPalette(common::Palette& work);

// Every entry becomes the grey of its component average (truncated).
void GreyPalette(common::Palette& work);

}  // namespace quilton::engine
