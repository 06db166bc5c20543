// Rectangle resampling with double scale factors: which source column a
// destination column takes is trunc(j / factor), the quotient of the integer
// by the double taken exactly. (Computed in the 80-bit extended format it
// gives the same for every size a picture can have, 1..8000 either way: where
// j x Ws / Wd is a whole number the double's rounding puts the quotient at
// least 2^-66 of it away from that number, and elsewhere 1/Wd away.)
#include "converter/engine/picture/rescale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace quilton::engine {

int rescaleSourceOffset(int index, double factor) {
    // factor = mantissa x 2^exponent with a 53-bit whole mantissa; a positive
    // factor of a picture's sizes lies in 2^-14..2^14, so the shifted index
    // fits in 128 bits.
    int exponent = 0;
    const double fraction = std::frexp(factor, &exponent);
    const auto mantissa = static_cast<unsigned __int128>(std::ldexp(fraction, 53));
    exponent -= 53;
    const auto whole = static_cast<unsigned __int128>(index);
    if (exponent >= 0) return static_cast<int>(whole / (mantissa << exponent));
    return static_cast<int>((whole << -exponent) / mantissa);
}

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
        sourceColumn[j] = source.left + rescaleSourceOffset(j, fx);
    }
    for (int i = 0; i < rows; ++i) {
        const long sourceRow = long(source.top + rescaleSourceOffset(i, fy)) * kPictureWidth;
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
