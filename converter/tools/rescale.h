// Nearest-neighbour resampling of one rectangle of the picture into another,
// and the zoom frames of the 2x, 3x and 4x enlargements. A picture is 320
// pixels wide and as many rows high as its bytes make (200 on the screen).
#pragma once

#include <cstdint>
#include <span>

namespace quilton {

// Rectangles exclude their right column and bottom row; each starts at its
// given left and top. Reads from a copy of the picture taken at the start,
// so overlapping rectangles resample the picture as it was. Returns false,
// with nothing changed, if the working copy cannot be allocated. A source of
// width or height 0 leaves the picture unchanged.
bool RescaleRegion(std::span<uint8_t> screen, int16_t sl, int16_t st, int16_t sr, int16_t sb, int16_t dl, int16_t dt,
                   int16_t dr, int16_t db);

// The frame of a zoom by `factor` (any value other than 3 and 4 acts as 2)
// and the pointer ranges that keep it on the screen: rangeX in mouse-driver
// units (twice the pixel), rangeY in pixels.
struct ZoomFrame {
    int16_t width, height, rangeX, rangeY;
};

ZoomFrame ZoomFrameFor(int16_t factor);

// The frame of a zoom on a picture `height` rows high: the picture's size
// divided by the factor.
ZoomFrame ZoomFrameFor(int16_t factor, int height);

// The framed area with its top-left corner at (x, y) stretched over the whole
// picture. False, with nothing changed, if the working copy cannot be allocated.
bool ZoomPicture(std::span<uint8_t> picture, int16_t factor, int16_t x, int16_t y);

}  // namespace quilton
