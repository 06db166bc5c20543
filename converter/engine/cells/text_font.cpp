/*
 * Keeps one shared copy of the code page 437 font with the upper half block redrawn; it is built
 * on first use and then reused.
 */
#include "converter/engine/cells/text_font.h"

#include "common/font_cp437.h"

namespace quilton::engine {

namespace {

constexpr uint8_t kUpperHalf = 223;
constexpr int kUpperHalfRows = 7;

Font8x16 Build() {
    Font8x16 font = common::kFont8x16;
    // Rows 0 to 6 become fully set and rows 7 to 15 clear, whatever the font held for this glyph.
    for (int row = 0; row < 16; ++row) font[kUpperHalf][std::size_t(row)] = row < kUpperHalfRows ? 0xFF : 0x00;
    return font;
}

}  // namespace

const Font8x16& textFont() {
    // A function-local static is built once, and C++ makes that first build safe on several
    // threads.
    static const Font8x16 font = Build();
    return font;
}

}  // namespace quilton::engine
