// The cell walk of QUILTON's matcher over a reduced picture: every 4 x 8
// cell, in reading order, matched against the templates and given its glyph.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "converter/engine/cells/cell_templates.h"
#include "converter/engine/cells/glyph.h"

namespace quilton::engine {

// One glyph per cell, 80 to a row, as many rows as the picture has cells
// (25 on the screen). The templates keep the results of the last match.
std::vector<Glyph> ScanCells(std::span<const uint8_t> picture, CellTemplates& templates, int16_t shadeMode);

}  // namespace quilton::engine
