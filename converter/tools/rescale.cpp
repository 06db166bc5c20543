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

bool InsideScreen(long position) {
    return position >= 0 && position < static_cast<long>(kScreenBytes);
}

}  // namespace

bool RescaleRegion(std::span<uint8_t> screen, int16_t sl, int16_t st, int16_t sr, int16_t sb,
                   int16_t dl, int16_t dt, int16_t dr, int16_t db) {
    const int sourceWidth = std::abs(sr - sl);
    const int sourceHeight = std::abs(sb - st);
    const int destinationWidth = std::abs(dr - dl);
    const int destinationHeight = std::abs(db - dt);
    if (sourceWidth == 0 || sourceHeight == 0 || screen.size() < kScreenBytes) {
        return true;
    }
    const double fx = static_cast<double>(destinationWidth) / static_cast<double>(sourceWidth);
    const double fy = static_cast<double>(destinationHeight) / static_cast<double>(sourceHeight);
    const int columns = std::min(destinationWidth, int(kScreenWidth));
    const int rows = std::min(destinationHeight, int(kScreenHeight));

    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[kScreenBytes]);
    if (!copy) {
        return false;
    }
    std::memcpy(copy.get(), screen.data(), kScreenBytes);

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
            if (InsideScreen(from) && InsideScreen(to)) {
                screen[std::size_t(to)] = copy[std::size_t(from)];
            }
        }
    }
    return true;
}

ZoomFrame ZoomFrameFor(int16_t factor) {
    int16_t width = 160;
    int16_t height = 100;
    if (factor == 3) {
        width = 107;
        height = 67;
    } else if (factor == 4) {
        width = 80;
        height = 50;
    }
    return ZoomFrame{width, height, int16_t(2 * (kScreenWidth - width)), int16_t(kScreenHeight - height)};
}

}  // namespace quilton
