/*
 * Draws a filled box and a solid line straight into the picture bytes, keeping only the pixels
 * that fall on the picture. The box is clipped by clamping its corners to columns 0..319 and to
 * the picture's last row, which comes from its byte count. The line is clipped one stroke pixel at
 * a time.
 */
#include "converter/engine/picture/paint_shapes.h"

#include <algorithm>

#include "common/line_stroke.h"

namespace quilton::engine {

void PaintBox(std::span<uint8_t> picture, CornerRect area, uint8_t colour) {
    if (area.left > area.right) std::swap(area.left, area.right);
    if (area.top > area.bottom) std::swap(area.top, area.bottom);
    const int left = std::max(area.left, 0);
    const int top = std::max(area.top, 0);
    const int right = std::min(area.right, kPictureWidth - 1);
    const int bottom = std::min(area.bottom, pictureRows(picture) - 1);
    for (int y = top; y <= bottom; ++y) {
        // Each row is filled from left through right inclusive, hence the + 1 on the end iterator.
        const auto row = picture.subspan(common::pixelOffset(0, y));
        std::fill(row.begin() + left, row.begin() + right + 1, colour);
    }
}

void PaintLine(std::span<uint8_t> picture, Point from, Point to, uint8_t colour) {
    const int rows = pictureRows(picture);
    // Each stroke pixel is written only if it lies inside the 320-column width and the picture's
    // rows.
    for (const common::StrokePixel& p : common::LineStroke(from.x, from.y, to.x, to.y, true)) {
        if (p.x >= 0 && p.x < kPictureWidth && p.y >= 0 && p.y < rows) {
            picture[common::pixelOffset(p.x, p.y)] = colour;
        }
    }
}

}  // namespace quilton::engine
