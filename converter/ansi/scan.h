// The whole conversion of a reduced 320 x 200 picture into ANSI text:
// every 4 x 8 cell matched, given a glyph and written, in reading order.
#pragma once

#include <cstdint>
#include <span>

#include "converter/ansi/ansi_writer.h"
#include "converter/ansi/cell_templates.h"
#include "converter/ansi/glyph_choice.h"

namespace quilton {

inline constexpr int kCellColumns = 80;
inline constexpr int kCellRows = 25;

// One cell: its chosen template turned into a glyph and written.
void ChooseGlyph(int16_t t, const CellTemplates& templates, int16_t shadeMode, WriterState& state,
                 TextSink& out);

// All 2000 cells of `screen` (64000 bytes). The opening sequence of the file
// is the caller's; the closing ESC[0m comes from the writer.
void ScanCells(std::span<const uint8_t> screen, CellTemplates& templates, int16_t shadeMode,
               WriterState& state, TextSink& out);

// The conversion as the program runs it: ScanCells over the whole picture.
void ConvertPicture(std::span<const uint8_t> screen, CellTemplates& templates, int16_t shadeMode,
                    WriterState& state, TextSink& out);

}  // namespace quilton
