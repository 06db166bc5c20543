// The best-match cell matcher: for each 4 x 8 cell of a full-colour picture,
// the glyph of a set and the foreground (16) and background (8, or 16 with
// bright backgrounds) colours whose text-screen rendering differs least from
// the picture, in summed squared error over red, green and blue. A picture
// pixel is judged as 2 x 2 screen pixels of the 8 x 16 glyph. The error of
// a glyph splits into a foreground and a background part, each of which
// depends only on sums over the pixels the glyph covers, so each glyph's best
// pair comes from a few sums per cell.
#pragma once

#include <cstdint>
#include <vector>

#include "converter/ansi/glyph_choice.h"
#include "converter/ansi/glyph_coverage.h"

namespace quilton {

// 8-bit components, one plane each, row by row; width a multiple of 4 and
// height a multiple of 8.
struct FullColourPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> red, green, blue;
};

// The 16 text colours with 8-bit components: 0, 85, 170 and 255.
struct TextColour8 {
    int32_t red, green, blue;
};
TextColour8 TextColourRgb(int colour);

// One glyph per cell in reading order. Background colours 8..15 are written
// as the blink attribute (bit 7), which bright-background viewers show bright.
std::vector<Glyph> MatchBestCells(const FullColourPicture& picture, const GlyphCoverage& coverage,
                                  bool brightBackgrounds);

// The summed squared error of one cell (column, row) drawn as `glyph` in `font`.
int64_t CellError(const FullColourPicture& picture, int column, int row, Glyph glyph, const Font8x16& font);

}  // namespace quilton
