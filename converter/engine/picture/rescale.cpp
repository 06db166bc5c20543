// Rectangle resampling with double scale factors and quotients taken in
// extended precision: which source column a destination column takes
// depends on that precision where j x Ws / Wd is a whole number.
#include "converter/engine/picture/rescale.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>


namespace quilton::engine {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the rescale mapping needs the 80-bit extended format (64-bit significand)");

namespace {

// trunc(index / factor), the quotient rounded to the extended format.
int SourceOffset(int index, double factor) {
    const long double quotient = static_cast<long double>(index) / static_cast<long double>(factor);
    return static_cast<int>(quotient);
}

}  // namespace

bool RescaleRegion(std::span<uint8_t> picture, const CornerRect& source, const CornerRect& destination) {
    const int sourceWidth = std::abs(source.right - source.left);
    const int sourceHeight = std::abs(source.bottom - source.top);
    const int destinationWidth = std::abs(destination.right - destination.left);
    const int destinationHeight = std::abs(destination.bottom - destination.top);
    const int height = pictureRows(picture);
    if (sourceWidth == 0 || sourceHeight == 0 || height == 0) {
        return true;
    }
    const double fx = static_cast<double>(destinationWidth) / static_cast<double>(sourceWidth);
    const double fy = static_cast<double>(destinationHeight) / static_cast<double>(sourceHeight);
    const int columns = std::min(destinationWidth, kPictureWidth);
    const int rows = std::min(destinationHeight, height);
    const long bytes = long(height) * kPictureWidth;

    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[std::size_t(bytes)]);
    if (!copy) {
        return false;
    }
    std::memcpy(copy.get(), picture.data(), std::size_t(bytes));
    const auto inside = [bytes](long position) { return position >= 0 && position < bytes; };

    // The quotient depends only on the column (or row), so take it once each.
    std::array<int, kPictureWidth> sourceColumn{};
    for (int j = 0; j < columns; ++j) {
        sourceColumn[j] = source.left + SourceOffset(j, fx);
    }
    for (int i = 0; i < rows; ++i) {
        const long sourceRow = long(source.top + SourceOffset(i, fy)) * kPictureWidth;
        const long destinationRow = long(destination.top + i) * kPictureWidth + destination.left;
        for (int j = 0; j < columns; ++j) {
            const long from = sourceRow + sourceColumn[j];
            const long to = destinationRow + j;
            // Callers keep both rectangles on the screen; stay inside the buffers regardless.
            if (inside(from) && inside(to)) {
                picture[std::size_t(to)] = copy[std::size_t(from)];
            }
        }
    }
    return true;
}

ZoomFrame ZoomFrameFor(int16_t factor) { return ZoomFrameFor(factor, common::kScreenHeight); }

// A third of the screen is 107 x 67: sizes are rounded to the nearest pixel.
ZoomFrame ZoomFrameFor(int16_t factor, int height) {
    const int divisor = factor == 3 || factor == 4 ? factor : 2;
    const auto rounded = [divisor](int size) { return int16_t((size + divisor / 2) / divisor); };
    const int16_t width = rounded(kPictureWidth);
    const int16_t frameHeight = rounded(height);
    return ZoomFrame{width, frameHeight, int16_t(2 * (kPictureWidth - width)), int16_t(height - frameHeight)};
}

bool ZoomPicture(std::span<uint8_t> picture, int16_t factor, Point corner) {
    const int height = pictureRows(picture);
    const ZoomFrame frame = ZoomFrameFor(factor, height);
    return RescaleRegion(picture, CornerRect{corner.x, corner.y, corner.x + frame.width, corner.y + frame.height},
                         CornerRect{0, 0, kPictureWidth, height});
}

}  // namespace quilton::engine
