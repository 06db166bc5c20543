// Pixels, lines, rectangles and filled bars on the 320x200 screen. Lines and
// rectangles gather their pixels into one set before writing, so that in
// exclusive-or mode each pixel of a figure flips exactly once and drawing the
// figure again restores the screen. Everything is clipped to the screen.
#include <algorithm>
#include <cstring>

#include "common/line_stroke.h"
#include "platform/gfx/graphics.h"

namespace gfx {

namespace {

bool onScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

}  // namespace

void Graphics::putpixel(int x, int y, int colour) {
    if (!active_ || !onScreen(x, y)) return;
    screen()[y * kScreenWidth + x] = uint8_t(colour);
}

unsigned Graphics::getpixel(int x, int y) const {
    if (!active_ || !onScreen(x, y)) return 0;
    return screen()[y * kScreenWidth + x];
}

void Graphics::bar(int left, int top, int right, int bottom) {
    if (!active_) return;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, kScreenWidth - 1);
    bottom = std::min(bottom, kScreenHeight - 1);
    if (left > right || top > bottom) return;
    const uint8_t value = fillPattern_ == EMPTY_FILL ? 0 : uint8_t(fillColour_);
    uint8_t* pixels = screen();
    for (int y = top; y <= bottom; ++y) {
        std::memset(pixels + y * kScreenWidth + left, value, std::size_t(right - left + 1));
    }
}

void Graphics::line(int x1, int y1, int x2, int y2) {
    if (!active_) return;
    // A thin solid horizontal line covers each of its pixels once: write it
    // straight away (the reduction's progress line draws 400 of them).
    if (y1 == y2 && thickness_ == NORM_WIDTH && linePattern_ == 0xFFFF) {
        if (y1 < 0 || y1 >= kScreenHeight) return;
        const int left = std::max(std::min(x1, x2), 0);
        const int right = std::min(std::max(x1, x2), kScreenWidth - 1);
        uint8_t* row = screen() + y1 * kScreenWidth;
        const auto value = uint8_t(colour_);
        for (int x = left; x <= right; ++x) row[x] = writeMode_ == XOR_PUT ? uint8_t(row[x] ^ value) : value;
        return;
    }
    addLine(x1, y1, x2, y2);
    applyPending();
}

void Graphics::rectangle(int left, int top, int right, int bottom) {
    if (!active_) return;
    addLine(left, top, right, top);
    addLine(right, top, right, bottom);
    addLine(right, bottom, left, bottom);
    addLine(left, bottom, left, top);
    applyPending();
}

void Graphics::addLine(int x1, int y1, int x2, int y2) {
    for (const common::StrokePixel& p : common::LineStroke(x1, y1, x2, y2, thickness_ == THICK_WIDTH, linePattern_)) {
        pending_.add(p.x, p.y);
    }
}

void Graphics::applyPending() {
    uint8_t* pixels = screen();
    const auto value = uint8_t(colour_);
    if (writeMode_ == XOR_PUT) {
        for (uint32_t offset : pending_.offsets()) pixels[offset] ^= value;
    } else {
        for (uint32_t offset : pending_.offsets()) pixels[offset] = value;
    }
    pending_.clear();
}

}  // namespace gfx
