// A picture through the stages without a screen: the colour steps on its
// palette, the reduction to the 16 base colours, then the picture steps on
// the reduced picture, each with the same function the interactive stage
// calls. On request a full-colour copy is kept in step for the best and eye
// matchers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/palette_file.h"
#include "common/picture_import.h"
#include "converter/engine/conversion/steps.h"
#include "converter/engine/picture/full_colour_picture.h"

namespace quilton::engine {

struct StagedPicture {
    std::vector<uint8_t> reduced;      // base-colour numbers 0..15
    common::Palette reducedPalette{};  // the base colours, then black
    std::optional<FullColourPicture> fullColour;
};

// The source's pixels are 320 a row, as many rows as they make. Colour steps
// must all come before the picture steps. Throws std::bad_alloc when a
// rescale cannot have its working copy.
StagedPicture runSteps(const common::IndexedPicture& source, std::span<const Step> steps, bool keepFullColour);

}  // namespace quilton::engine
