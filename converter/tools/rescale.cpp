// Rectangle resampling with double scale factors and quotients taken in
// extended precision: which source column a destination column takes
// depends on that precision where j x Ws / Wd is a whole number.
#include "converter/tools/rescale.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "converter/tools/screen_size.h"

namespace quilton {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the rescale mapping needs the 80-bit extended format (64-bit significand)");

namespace {

// trunc(index / factor), the quotient rounded to the extended format.
int SourceOffset(int index, double factor) {
    const long double quotient = static_cast<long double>(index) / static_cast<long double>(factor);
    return static_cast<int>(quotient);
}

int RowsOf(std::span<const uint8_t> picture) { return int(picture.size() / std::size_t(kScreenWidth)); }

}  // namespace

bool RescaleRegion(std::span<uint8_t> screen, int16_t sl, int16_t st, int16_t sr, int16_t sb, int16_t dl, int16_t dt,
                   int16_t dr, int16_t db) {
    const int sourceWidth = std::abs(sr - sl);
    const int sourceHeight = std::abs(sb - st);
    const int destinationWidth = std::abs(dr - dl);
    const int destinationHeight = std::abs(db - dt);
    const int height = RowsOf(screen);
    if (sourceWidth == 0 || sourceHeight == 0 || height == 0) {
        return true;
    }
    const double fx = static_cast<double>(destinationWidth) / static_cast<double>(sourceWidth);
    const double fy = static_cast<double>(destinationHeight) / static_cast<double>(sourceHeight);
    const int columns = std::min(destinationWidth, int(kScreenWidth));
    const int rows = std::min(destinationHeight, height);
    const long bytes = long(height) * kScreenWidth;

    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[std::size_t(bytes)]);
    if (!copy) {
        return false;
    }
    std::memcpy(copy.get(), screen.data(), std::size_t(bytes));
    const auto inside = [bytes](long position) { return position >= 0 && position < bytes; };

    // The quotient depends only on the column (or row), so take it once each.
    std::array<int, kScreenWidth> sourceColumn{};
    for (int j = 0; j < columns; ++j) {
        sourceColumn[j] = sl + SourceOffset(j, fx);
    }
    for (int i = 0; i < rows; ++i) {
        const long sourceRow = long(st + SourceOffset(i, fy)) * kScreenWidth;
        const long destinationRow = long(dt + i) * kScreenWidth + dl;
        for (int j = 0; j < columns; ++j) {
            const long from = sourceRow + sourceColumn[j];
            const long to = destinationRow + j;
            // Callers keep both rectangles on the screen; stay inside the buffers regardless.
            if (inside(from) && inside(to)) {
                screen[std::size_t(to)] = copy[std::size_t(from)];
            }
        }
    }
    return true;
}

ZoomFrame ZoomFrameFor(int16_t factor) { return ZoomFrameFor(factor, kScreenHeight); }

// A third of the screen is 107 x 67: sizes are rounded to the nearest pixel.
ZoomFrame ZoomFrameFor(int16_t factor, int height) {
    const int divisor = factor == 3 || factor == 4 ? factor : 2;
    const auto rounded = [divisor](int size) { return int16_t((size + divisor / 2) / divisor); };
    const int16_t width = rounded(kScreenWidth);
    const int16_t frameHeight = rounded(height);
    return ZoomFrame{width, frameHeight, int16_t(2 * (kScreenWidth - width)), int16_t(height - frameHeight)};
}

bool ZoomPicture(std::span<uint8_t> picture, int16_t factor, int16_t x, int16_t y) {
    const int height = RowsOf(picture);
    const ZoomFrame frame = ZoomFrameFor(factor, height);
    return RescaleRegion(picture, x, y, int16_t(x + frame.width), int16_t(y + frame.height), 0, 0, kScreenWidth,
                         int16_t(height));
}

}  // namespace quilton
