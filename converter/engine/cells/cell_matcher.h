// Matching one 4 x 8 picture cell against the cell templates: the dominant
// colour of each template region and the template that explains most pixels.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "converter/engine/cells/cell_templates.h"

namespace quilton::engine {

// cell[row][column], pixel values sign-extended from the picture bytes.
using CellBuffer = std::array<std::array<int16_t, 4>, 8>;

// Scores every template (rewriting its result fields) and returns the number
// of the lowest-numbered template with the highest score. Values outside
// 0..15 are counted in neither region.
int16_t MatchCell(const CellBuffer& cell, CellTemplates& templates);

// For each of the 32 cell positions (row x 4 + column), which templates have
// it in their first and in their second region: one byte lane per template,
// templates 0..7 in the first word and 8..10 in the second, each lane 1 or 0.
// Adding these words up counts the histograms of all templates at once.
// A mask byte other than 255 or 0 puts a position in neither region.
struct TemplateRegions {
    using Lanes = std::array<uint64_t, 2>;
    std::array<Lanes, 32> first{}, second{};
};

TemplateRegions RegionsOf(const CellTemplates& templates);

// The same match with the regions taken once for many cells; `regions` must
// come from the masks of `templates`.
int16_t MatchCell(const CellBuffer& cell, CellTemplates& templates, const TemplateRegions& regions);

// Copies the cell whose top-left pixel is (x0, y0) out of a 320 x 200 picture.
void FillCellBuffer(std::span<const uint8_t> screen, int x0, int y0, CellBuffer& cell);

}  // namespace quilton::engine
