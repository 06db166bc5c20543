// What each glyph of a set covers of a 4 x 8 picture cell when a text screen
// shows it: every picture pixel is 2 x 2 pixels of the 8 x 16 glyph, so a
// glyph draws 0 to 4 of them in the foreground colour. Glyphs whose counts
// are the same everywhere look the same to a cell; only the first is kept.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quilton::engine {

enum class GlyphSet {
    Blocks,  // space, the three shades, full, upper/lower/left/right half, small square, bar
    All,     // every code page 437 glyph a text file can carry (not the codes terminals act on)
};

using Font8x16 = std::array<std::array<uint8_t, 16>, 256>;

inline constexpr int kCellPixels = 32;            // 4 x 8 picture pixels
inline constexpr int kScreenPixelsPerCell = 128;  // 8 x 16

struct GlyphCoverage {
    int count = 0;                        // glyphs kept
    int stride = 0;                       // count rounded up, the row length of `weights`
    std::vector<uint8_t> character;       // by glyph: the code written for it
    std::vector<int32_t> foregroundArea;  // by glyph: screen pixels in the foreground, 0..128
    // weights[p * stride + g]: screen pixels of picture pixel p (row x 4 +
    // column) that glyph g draws in the foreground, 0..4; 0 past `count`.
    std::vector<int32_t> weights;
};

// The codes of a set, in the order ties are settled (earlier wins).
std::vector<uint8_t> glyphCodes(GlyphSet set);

GlyphCoverage buildGlyphCoverage(GlyphSet set, const Font8x16& font);

}  // namespace quilton::engine
