// Reduction of a true-colour picture to at most 256 colours on the display's
// 6-bit scale, with libimagequant.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/palette_file.h"

namespace common {

struct QuantisedPicture {
    std::vector<uint8_t> indices;  // one a pixel
    Palette palette{};             // 6-bit components; entries not used are black
    uint8_t blackIndex = 0;        // an entry that is exactly black
};

// `rgba`: width x height pixels, 4 bytes each, sRGB. Black is always one of
// the palette's colours, so bars around the picture can use it. Empty when
// the library fails (out of memory).
std::optional<QuantisedPicture> quantisePicture(std::span<const uint8_t> rgba, int width, int height,
                                                float ditherLevel);

// The dithering level the importer uses.
float importDitherLevel();

}  // namespace common
