// The shape every picture of the engine shares, and its points and
// rectangles. A picture is 320 pixels a row, one byte each, and as many rows
// as its bytes make: 200 on the screen, more for a tall picture. Text cells
// cut it into blocks of 4 x 8 pixels, 80 to a row (25 rows on the screen).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/screen_file.h"

namespace quilton::engine {

inline constexpr int kPictureWidth = common::kScreenWidth;
inline constexpr int kCellWidth = 4;  // picture pixels of one text cell
inline constexpr int kCellHeight = 8;
inline constexpr int kCellColumns = kPictureWidth / kCellWidth;
inline constexpr int kScreenCellRows = common::kScreenHeight / kCellHeight;

// Rows of a picture of these bytes.
inline int pictureRows(std::span<const uint8_t> picture) { return int(picture.size() / std::size_t(kPictureWidth)); }

// The four pixels of the 2 x 2 block whose top-left pixel is (x, y), in block
// order: (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1).
inline std::array<std::size_t, 4> blockPixels(int x, int y) {
    const std::size_t top = common::pixelOffset(x, y);
    return {top, top + 1, top + kPictureWidth, top + kPictureWidth + 1};
}

struct Point {
    int x = 0, y = 0;
};

// A rectangle as the user gives it: its top-left and bottom-right corner
// pixels, left <= right and top <= bottom. What it covers is the operation's
// to say: a painted box takes both corners, a rescale the area up to the
// right column and bottom row (as the program has always read a selection).
struct CornerRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace quilton::engine
