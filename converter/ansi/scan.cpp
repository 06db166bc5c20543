// The cell walk: fill the cell buffer, match, choose the glyph, write it.
#include "converter/ansi/scan.h"

#include "converter/ansi/cell_matcher.h"

namespace quilton {

void ChooseGlyph(int16_t t, const CellTemplates& templates, int16_t shadeMode, WriterState& state,
                 TextSink& out) {
    const Glyph glyph = SelectGlyph(t, templates[t], shadeMode);
    WriteCell(glyph.character, glyph.attribute, state, out);
}

void ScanCells(std::span<const uint8_t> screen, CellTemplates& templates, int16_t shadeMode,
               WriterState& state, TextSink& out) {
    const TemplateRegions regions = RegionsOf(templates);
    CellBuffer cell{};
    for (int row = 0; row < kCellRows; ++row) {
        for (int column = 0; column < kCellColumns; ++column) {
            FillCellBuffer(screen, column * kCellWidth, row * kCellHeight, cell);
            const int16_t t = MatchCell(cell, templates, regions);
            ChooseGlyph(t, templates, shadeMode, state, out);
        }
    }
}

void ConvertPicture(std::span<const uint8_t> screen, CellTemplates& templates, int16_t shadeMode,
                    WriterState& state, TextSink& out) {
    ScanCells(screen, templates, shadeMode, state, out);
}

}  // namespace quilton
