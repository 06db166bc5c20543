// The full-colour picture that the best and eye matchers compare with, kept in
// step with the reduced picture: rescales move its pixels the same way, BLEND
// averages each block's colours, MEDIAN and BRITE give each block the colour
// of the pixel whose reduced colour they chose, and what Paint draws takes
// the paint colour.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "common/palette_file.h"
#include "converter/engine/picture/full_colour_picture.h"
#include "converter/engine/picture/picture_geometry.h"

namespace quilton::engine {

// The indexed pixels (320 wide) through the palette (6-bit components).
FullColourPicture fullColourOf(std::span<const uint8_t> pixels, const common::Palette& palette);

// Does to each plane what `change` did to the reduced picture; false as soon
// as one of them fails.
using PlaneChange = std::function<bool(std::span<uint8_t> plane)>;
bool changePlanes(FullColourPicture& picture, const PlaneChange& change);

// Draws a shape on each plane in that plane's component of a text colour.
using PlanePaint = std::function<void(std::span<uint8_t> plane, uint8_t component)>;
void paintPlanes(FullColourPicture& picture, uint8_t textColour, const PlanePaint& paint);

// Each 2 x 2 block takes the rounded average of its four colours.
void averageBlocks(FullColourPicture& picture);

// After a filter that gave each 2 x 2 block one of its own reduced colours:
// each changed block takes the full colour of its first pixel (in block
// order) that had the chosen colour before, or the average when none had.
void followChosenPixels(FullColourPicture& picture, std::span<const uint8_t> reducedBefore,
                        std::span<const uint8_t> reducedAfter);

// Pixels whose reduced colour changed take the text colour they changed to.
void followRecolouring(FullColourPicture& picture, std::span<const uint8_t> reducedBefore,
                       std::span<const uint8_t> reducedAfter);

}  // namespace quilton::engine
