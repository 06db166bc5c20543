// Block filters over the reduced picture: every 2 x 2 block takes one colour
// (blended, most frequent, or brightest), or every 4 x 4 block the colour of
// its top-left pixel. A picture is 320 pixels wide and as many rows high as
// its bytes make.
#pragma once

#include <cstdint>
#include <span>

#include "common/palette_file.h"

namespace quilton::engine {

// Where BlendFilter looks for a block's colour; any search other than the
// first acts as the second.
inline constexpr int16_t kBlendToBaseColour = 0;    // the nearest base colour (BLEND)
inline constexpr int16_t kBlendToPaletteEntry = 1;  // the nearest palette entry

// Each block takes the colour nearest to the average of its four colours.
void BlendFilter(std::span<uint8_t> screen, const common::Palette& work, int16_t search);

// How BlockFilter chooses a block's colour; any mode other than the first
// acts as the second.
inline constexpr int16_t kBrightestMode = 0;     // BRITE
inline constexpr int16_t kMostFrequentMode = 1;  // MEDIAN

// Brightest: the first pixel with the largest component sum. Most frequent:
// the most frequent value 0..15, the lowest among equals; a block with no
// value below 16 takes the palette entry nearest its average.
void BlockFilter(std::span<uint8_t> screen, const common::Palette& work, int16_t mode);

// Every 4 x 4 block takes the colour of its top-left pixel, by shrinking the
// picture into its top-left corner and enlarging it back. False when the
// working copy of a rescale cannot be had.
bool Pixelate4x4(std::span<uint8_t> screen);

}  // namespace quilton::engine
