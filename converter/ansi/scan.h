// The whole conversion of a reduced picture into ANSI text: every 4 x 8 cell
// matched and given a glyph, then the glyphs written in reading order. The
// picture is 320 pixels wide (80 cells) and as many rows high as its bytes
// make: 200 (25 rows of cells) on the screen.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "converter/ansi/ansi_writer.h"
#include "converter/ansi/cell_templates.h"
#include "converter/ansi/glyph_choice.h"

namespace quilton {

inline constexpr int kCellColumns = 80;
inline constexpr int kCellRows = 25;

// Every cell of the picture matched against the templates and given its
// glyph, in reading order, 80 to a row.
std::vector<Glyph> MatchPictureCells(std::span<const uint8_t> picture, CellTemplates& templates, int16_t shadeMode);

// Writes the cells in reading order, 79 a line as the program does (the 80th
// of each row gives way to the line end); the text ends after their last row.
void WriteGlyphs(std::span<const Glyph> glyphs, WriterState& state, TextSink& out);

// Writes all 80 cells of each row, each row ended by `lineEnd` (empty: the
// screen's own wrap at the last column starts the next row).
void WriteFullWidthGlyphs(std::span<const Glyph> glyphs, WriterState& state, TextSink& out, std::string_view lineEnd);

// All cells of `screen`. The opening sequence of the file is the caller's;
// the closing ESC[0m comes from the writer.
void ScanCells(std::span<const uint8_t> screen, CellTemplates& templates, int16_t shadeMode, WriterState& state,
               TextSink& out);

// The conversion as the program runs it: ScanCells over the whole picture.
void ConvertPicture(std::span<const uint8_t> screen, CellTemplates& templates, int16_t shadeMode, WriterState& state,
                    TextSink& out);

}  // namespace quilton
