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

#include "converter/engine/cells/glyph.h"
#include "converter/engine/cells/glyph_coverage.h"
#include "converter/engine/picture/full_colour_picture.h"

namespace quilton::engine {

// One glyph per cell in reading order; the picture's width is a multiple of 4
// and its height of 8. Background colours 8..15 are written
// as the blink attribute (bit 7), which bright-background viewers show bright.
std::vector<Glyph> matchBestCells(const FullColourPicture& picture, const GlyphCoverage& coverage,
                                  bool brightBackgrounds);

// The summed squared error of one cell (column, row) drawn as `glyph` in `font`.
int64_t cellError(const FullColourPicture& picture, int column, int row, Glyph glyph, const Font8x16& font);

}  // namespace quilton::engine
