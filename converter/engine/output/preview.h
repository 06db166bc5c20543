// The picture a VGA text screen shows of converted cells: the 8 x 16 code page
// 437 font the cells were judged by and the 16 text colours, 80 cells a row.
// Cells are 8 pixels wide (640 x 400 for 25 rows) or 9, as the VGA shows
// text, where the ninth column repeats the eighth for the line-drawing codes
// C0h..DFh and is background otherwise. Bright backgrounds are shown as such.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/result.h"
#include "converter/engine/cells/glyph.h"

namespace quilton::engine {

// Text colour numbers 0..15, one byte per pixel, row by row.
struct TextScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

TextScreenPicture renderCells(std::span<const Glyph> cells, int cellWidth);

// A PNG file of the picture, with the 16 text colours as its palette; an
// output failure if the encoder fails.
common::Result<std::vector<uint8_t>> encodePreviewPng(const TextScreenPicture& picture);

}  // namespace quilton::engine
