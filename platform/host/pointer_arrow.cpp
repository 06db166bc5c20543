/*
 * Builds the pointer's ARGB pixels at compile time from a text picture. 'X' becomes opaque black,
 * 'o' becomes opaque white, and everything else stays 0, which is transparent.
 */
#include "platform/host/pointer_arrow.h"

#include <string_view>

namespace host {

namespace {

// 'X' outline, 'o' fill.
constexpr std::array<std::string_view, kArrowHeight> kArrow = {
    "X",          "XX",          "XoX",     "XooX",     "XoooX",    "XooooX",    "XoooooX",   "XooooooX", "XoooooooX",
    "XooooooooX", "XoooooXXXXX", "XooXooX", "XoX XooX", "XX  XooX", "X    XooX", "     XooX", "      XX",
};

constexpr ArrowPixels drawArrow() {
    ArrowPixels pixels{};
    for (int y = 0; y < kArrowHeight; ++y) {
        // Rows are shorter than kArrowWidth, and the cells to the right of each row keep the zero
        // from the initialiser.
        for (int x = 0; x < int(kArrow[y].size()); ++x) {
            const char c = kArrow[y][x];
            pixels[y * kArrowWidth + x] = c == 'X' ? 0xFF000000u : c == 'o' ? 0xFFFFFFFFu : 0u;
        }
    }
    return pixels;
}

constexpr ArrowPixels kArrowPixels = drawArrow();

}  // namespace

const ArrowPixels& pointerArrow() { return kArrowPixels; }

}  // namespace host
