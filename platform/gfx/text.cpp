// Text on the graphics screen: the 8x8 code page 437 font, left to right from
// the top-left corner given, 8 pixels a character. Only the set pixels of a
// glyph are written, in the current colour, so the picture shows between the
// strokes; text always overwrites, whatever the write mode of lines.
#include "common/font_cp437.h"
#include "platform/gfx/graphics.h"

namespace gfx {

namespace {
constexpr int kGlyphSize = 8;
}

void Graphics::outtextxy(int x, int y, const char* text) {
    if (!active_ || text == nullptr) return;
    for (const char* p = text; *p != '\0'; ++p, x += kGlyphSize) {
        const auto& glyph = common::kFont8x8[static_cast<unsigned char>(*p)];
        for (int row = 0; row < kGlyphSize; ++row) {
            for (int column = 0; column < kGlyphSize; ++column) {
                if ((glyph[row] >> (kGlyphSize - 1 - column)) & 1) {
                    putpixel(x + column, y + row, colour_);
                }
            }
        }
    }
}

}  // namespace gfx
