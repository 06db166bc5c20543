/*
 * Draws converted cells as a picture of text-colour indices using the text font. Each cell is 16
 * pixels tall and cellWidth pixels wide, and pixels take the foreground colour where a font bit is
 * set and the background colour elsewhere.
 */
#include "converter/engine/output/preview.h"

#include "converter/engine/cells/text_font.h"
#include "converter/engine/picture/picture_geometry.h"

namespace quilton::engine {

namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
constexpr uint8_t kFirstLineDrawing = 0xC0;
constexpr uint8_t kLastLineDrawing = 0xDF;

}  // namespace

TextScreenPicture renderCells(std::span<const Glyph> cells, int cellWidth) {
    // `cells` holds 80 a row, so the picture's height is the row count times 16.
    const int rows = int(cells.size() / kCellColumns);
    TextScreenPicture picture;
    picture.width = kCellColumns * cellWidth;
    picture.height = rows * kGlyphHeight;
    picture.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Glyph cell = cells[i];
        const auto foreground = uint8_t(foregroundOf(cell.attribute));
        const auto background = uint8_t(backgroundOf(cell.attribute));
        const bool extend = cell.character >= kFirstLineDrawing && cell.character <= kLastLineDrawing;
        const auto& glyph = textFont()[cell.character];
        const int left = int(i % kCellColumns) * cellWidth;
        const int top = int(i / kCellColumns) * kGlyphHeight;
        for (int y = 0; y < kGlyphHeight; ++y) {
            const uint8_t bits = glyph[std::size_t(y)];
            uint8_t* out = &picture.pixels[std::size_t(top + y) * std::size_t(picture.width) + std::size_t(left)];
            for (int x = 0; x < cellWidth; ++x) {
                // Columns past the font's 8, as with a cell width of 9, repeat column 7 for the
                // line-drawing characters 0xC0..0xDF so their lines join up. For all other
                // characters those columns are background.
                const int column = x < kGlyphWidth ? x : (extend ? kGlyphWidth - 1 : -1);
                // Bit 7 of each font row is the leftmost pixel.
                out[x] = column >= 0 && (bits & (0x80 >> column)) ? foreground : background;
            }
        }
    }
    return picture;
}

}  // namespace quilton::engine
