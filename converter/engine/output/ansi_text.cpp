/*
 * Writes converted cells as .ANS text: the opening, then the cells through the stream writer. With
 * fewer than 80 columns, WriteCell gives QUILTON's 79-character lines; otherwise every cell goes
 * through WriteGlyph, with fullRowEnd after each row but the last. After the last row the writer
 * closes with ESC[0m.
 */
#include "converter/engine/output/ansi_text.h"

namespace quilton::engine {

void writeAnsiText(std::span<const Glyph> cells, const TextLayout& layout, TextSink& out) {
    out.write(layout.clearScreen ? kAnsiOpening : kRenditionReset);
    WriterState state;
    // The row count tells EndRow which row is the last.
    state.textRows = int16_t(cells.size() / kCellColumns);
    if (layout.columns < kCellColumns) {
        for (const Glyph& glyph : cells) WriteCell(glyph.character, glyph.attribute, state, out);
        return;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        WriteGlyph(cells[i].character, cells[i].attribute, state, out);
        if ((i + 1) % kCellColumns == 0) EndRow(state, out, layout.fullRowEnd);
    }
}

}  // namespace quilton::engine
