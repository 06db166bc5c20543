// The ANSI stream writer: (character, attribute) pairs in reading order
// become code page 437 text with SGR sequences only where the rendition
// changes, 79 characters a line, 25 lines (or as many as the picture has).
#pragma once

#include <cstdint>
#include <string_view>

#include "converter/engine/output/text_sink.h"
#include "converter/engine/picture/picture_geometry.h"

namespace quilton::engine {

inline constexpr int16_t kLineLength = 79;

// The terminal's rendition as the writer last left it. The initial values
// describe a terminal right after ESC[0m: light grey on black, normal.
struct WriterState {
    int16_t columnCount = 0;     // characters written on the current line
    int16_t rowCount = 0;        // line ends passed
    uint8_t lastBackground = 0;  // 0..7
    uint8_t lastForeground = 7;  // 0..7, without intensity
    uint8_t lastAttribute = 7;
    int16_t newState = 0;  // display state: 2 x blink + intensity
    int16_t lastState = 0;
    int16_t textRows = kScreenCellRows;  // rows of cells; the text ends after the last
};

// Writes one cell. The 80th cell of each row becomes the line end instead
// (after the last row, the closing ESC[0m).
void WriteCell(uint8_t ch, uint8_t attr, WriterState& state, TextSink& out);

// Writes one character in its rendition, with the sequence it needs first.
void WriteGlyph(uint8_t ch, uint8_t attr, WriterState& state, TextSink& out);

// Ends a row: the closing ESC[0m after the last row, else `lineEnd`.
void EndRow(WriterState& state, TextSink& out, std::string_view lineEnd);

}  // namespace quilton::engine
