// The .ANS text of converted cells, as QUILTON writes QUIL.ANS and quilconv
// its outputs: the opening (normal rendition, clear screen), then the cells
// row by row through the stream writer, which ends the text with ESC[0m.
#pragma once

#include <span>
#include <string_view>

#include "converter/engine/cells/glyph.h"
#include "converter/engine/output/ansi_writer.h"
#include "converter/engine/output/text_sink.h"

namespace quilton::engine {

inline constexpr std::string_view kAnsiOpening = "\x1b[0m\x1b[2J";
inline constexpr std::string_view kRenditionReset = "\x1b[0m";

// How the cells' rows become lines of text.
struct TextLayout {
    // 79: QUILTON's lines, the 80th cell of each row giving way to the line
    // end; 80: every cell.
    int columns = kLineLength;
    // With 80 columns, what ends each row but the last: nothing lets the
    // screen's own wrap at the last column start the next row.
    std::string_view fullRowEnd;
    // The opening clears the screen, as a .ANS does; text for a terminal
    // only resets the rendition and leaves what the person had on it.
    bool clearScreen = true;
};

// `cells` holds 80 a row.
void writeAnsiText(std::span<const Glyph> cells, const TextLayout& layout, TextSink& out);

}  // namespace quilton::engine
