// The cell walk: fill the cell buffer, match, choose the glyph.
#include "converter/engine/cells/scan.h"

#include "converter/engine/cells/cell_matcher.h"
#include "converter/engine/cells/glyph_choice.h"

namespace quilton::engine {

std::vector<Glyph> ScanCells(std::span<const uint8_t> picture, CellTemplates& templates, int16_t shadeMode) {
    // Whole cell rows only: the division drops any picture rows that fall short of a full cell.
    const int rows = pictureRows(picture) / kCellHeight;
    // The regions depend only on the templates, so they are worked out once and used for every
    // cell.
    const TemplateRegions regions = RegionsOf(templates);
    std::vector<Glyph> glyphs;
    glyphs.reserve(std::size_t(rows) * kCellColumns);
    CellBuffer cell{};
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < kCellColumns; ++column) {
            FillCellBuffer(picture, column * kCellWidth, row * kCellHeight, cell);
            const int16_t t = MatchCell(cell, templates, regions);
            // SelectGlyph reads the results MatchCell left in templates[t], so it has to run
            // before the next cell is matched.
            glyphs.push_back(SelectGlyph(t, templates[t], shadeMode));
        }
    }
    return glyphs;
}

}  // namespace quilton::engine
