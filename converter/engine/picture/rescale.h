// Nearest-neighbour resampling of one rectangle of the picture into another,
// and the zoom frames of the 2x, 3x and 4x enlargements.
#pragma once

#include <cstdint>
#include <span>

#include "converter/engine/picture/picture_geometry.h"

namespace quilton::engine {

// Each rectangle covers its area up to, not including, its right column and
// bottom row, and starts at its given left and top. Reads from a copy of the
// picture taken at the start, so overlapping rectangles resample the picture
// as it was. Returns false, with nothing changed, if the working copy cannot
// be allocated. A source of width or height 0 leaves the picture unchanged.
bool RescaleRegion(std::span<uint8_t> picture, const CornerRect& source, const CornerRect& destination);

// The source offset of destination offset `index` (>= 0) under the scale
// factor destination / source (> 0): trunc(index / factor), exactly.
int rescaleSourceOffset(int index, double factor);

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

// The framed area with its top-left corner at `corner` stretched over the
// whole picture. False, with nothing changed, if the working copy cannot be
// allocated.
bool ZoomPicture(std::span<uint8_t> picture, int16_t factor, Point corner);

}  // namespace quilton::engine
