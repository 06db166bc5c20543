// The cell walk: fill the cell buffer, match, choose the glyph; then the writer.
#include "converter/ansi/scan.h"

#include "converter/ansi/cell_matcher.h"

namespace quilton {

std::vector<Glyph> MatchPictureCells(std::span<const uint8_t> picture, CellTemplates& templates, int16_t shadeMode) {
    // Each row of cells takes 80 x 4 x 8 = 2560 bytes, so 64000 bytes give 25 rows; a partial row
    // at the end is dropped.
    const int rows = int(picture.size() / std::size_t(kCellColumns * kCellWidth * kCellHeight));
    // Worked out once from the templates and shared by every cell's match.
    const TemplateRegions regions = RegionsOf(templates);
    std::vector<Glyph> glyphs;
    glyphs.reserve(std::size_t(rows) * kCellColumns);
    // One buffer is refilled for each cell rather than made anew.
    CellBuffer cell{};
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < kCellColumns; ++column) {
            FillCellBuffer(picture, column * kCellWidth, row * kCellHeight, cell);
            const int16_t t = MatchCell(cell, templates, regions);
            // The template number MatchCell returns also indexes the template's record.
            glyphs.push_back(SelectGlyph(t, templates[t], shadeMode));
        }
    }
    return glyphs;
}

void WriteGlyphs(std::span<const Glyph> glyphs, WriterState& state, TextSink& out) {
    // Set before any cell is written, e.g. 2000 glyphs give 25 rows.
    state.textRows = int16_t(glyphs.size() / kCellColumns);
    for (const Glyph& glyph : glyphs) WriteCell(glyph.character, glyph.attribute, state, out);
}

void WriteFullWidthGlyphs(std::span<const Glyph> glyphs, WriterState& state, TextSink& out, std::string_view lineEnd) {
    state.textRows = int16_t(glyphs.size() / kCellColumns);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        WriteGlyph(glyphs[i].character, glyphs[i].attribute, state, out);
        // After every 80th glyph (i = 79, 159, ...) the row is ended.
        if ((i + 1) % kCellColumns == 0) EndRow(state, out, lineEnd);
    }
}

void ScanCells(std::span<const uint8_t> screen, CellTemplates& templates, int16_t shadeMode, WriterState& state,
               TextSink& out) {
    // Matching finishes for the whole picture before any text is written.
    WriteGlyphs(MatchPictureCells(screen, templates, shadeMode), state, out);
}

void ConvertPicture(std::span<const uint8_t> screen, CellTemplates& templates, int16_t shadeMode, WriterState& state,
                    TextSink& out) {
    ScanCells(screen, templates, shadeMode, state, out);
}

}  // namespace quilton
