/*
 * Draws filled boxes and 3-pixel lines into an in-memory picture of kScreenWidth-byte rows,
 * clipping to the buffer: PaintBox orders and clamps its corners then fills row spans, and
 * PaintLine writes only those gfx::LineStroke pixels that land inside.
 */
#include "converter/tools/paint_shapes.h"

#include <algorithm>

#include "converter/tools/screen_size.h"
#include "platform/gfx/line_stroke.h"

namespace quilton {

namespace {

// Counts whole rows only, so 64010 bytes give 200.
int RowsOf(std::span<const uint8_t> picture) { return int(picture.size() / std::size_t(kScreenWidth)); }

}  // namespace

void PaintBox(std::span<uint8_t> picture, int left, int top, int right, int bottom, uint8_t colour) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, kScreenWidth - 1);
    bottom = std::min(bottom, RowsOf(picture) - 1);
    for (int y = top; y <= bottom; ++y) {
        const auto row = picture.subspan(std::size_t(y) * kScreenWidth);
        // right + 1 because the right column is included.
        std::fill(row.begin() + left, row.begin() + right + 1, colour);
    }
}

void PaintLine(std::span<uint8_t> picture, int x1, int y1, int x2, int y2, uint8_t colour) {
    const int rows = RowsOf(picture);
    for (const gfx::StrokePixel& p : gfx::LineStroke(x1, y1, x2, y2, true)) {
        if (p.x >= 0 && p.x < kScreenWidth && p.y >= 0 && p.y < rows) {
            picture[std::size_t(p.y) * kScreenWidth + std::size_t(p.x)] = colour;
        }
    }
}

}  // namespace quilton
