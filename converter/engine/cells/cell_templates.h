// The 11 two-region 4 x 8 patterns a picture cell is matched against, each
// standing for one block character, with the results of the last match.
#pragma once

#include <array>
#include <cstdint>

#include "converter/engine/picture/picture_geometry.h"

namespace quilton::engine {

// Mask values: which region a cell position belongs to.
inline constexpr uint8_t kFirstRegion = 255;  // drawn in the foreground colour
inline constexpr uint8_t kSecondRegion = 0;   // shown in the background colour

struct CellTemplate {
    std::array<uint8_t, 32> mask;  // row-major, row x 4 + column
    int16_t firstColour;
    int16_t secondColour;
    int16_t score;
    uint8_t character;
};

inline constexpr int TemplateCount = 11;
using CellTemplates = std::array<CellTemplate, TemplateCount>;

// Masks and characters from the constant pattern data; results cleared.
void InitCellTemplates(CellTemplates& templates);

}  // namespace quilton::engine
