// The pixels one straight line covers, as the graphics layer draws it, for
// any picture in memory: Bresenham from the first end to the second, both
// included, in a 16-bit style pattern; a thick line adds the pixel on either
// side across its major axis. Nothing is clipped.
#pragma once

#include <cstdint>
#include <vector>

namespace common {

struct StrokePixel {
    int x, y;
};

// Pixels in drawing order; a thick line's side pixels follow their centre.
// The same pixel may appear more than once.
std::vector<StrokePixel> LineStroke(int x1, int y1, int x2, int y2, bool thick, uint16_t pattern = 0xFFFF);

}  // namespace common
