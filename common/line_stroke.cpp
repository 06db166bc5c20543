/*
 * Walks a Bresenham line from the first end to the second, testing one bit of the 16-bit pattern
 * at each step and emitting the centre pixel, plus its two neighbours across the major axis when
 * the line is thick.
 */
#include "common/line_stroke.h"

#include <algorithm>
#include <cstdlib>

namespace common {

std::vector<StrokePixel> LineStroke(int x1, int y1, int x2, int y2, bool thick, uint16_t pattern) {
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    const bool mostlyHorizontal = dx >= dy;
    // A mostly horizontal line is widened vertically (sideY) and a steeper one horizontally
    // (sideX); a thin line has both at 0.
    const int sideX = thick && !mostlyHorizontal ? 1 : 0;
    const int sideY = thick && mostlyHorizontal ? 1 : 0;

    std::vector<StrokePixel> pixels;
    pixels.reserve(std::size_t(std::max(dx, dy) + 1) * (thick ? 3 : 1));
    int x = x1;
    int y = y1;
    int error = dx - dy;
    for (unsigned step = 0;; ++step) {
        // Step 0 reads bit 15 and the pattern repeats every 16 steps, so 0xFFFF draws every step
        // and 0xF0F0 gives alternating runs of four drawn and four skipped.
        if ((pattern >> (15 - step % 16)) & 1) {
            pixels.push_back({x, y});
            if (thick) {
                pixels.push_back({x - sideX, y - sideY});
                pixels.push_back({x + sideX, y + sideY});
            }
        }
        // Tested after plotting so the second end is drawn too; a line whose ends coincide takes
        // exactly one step.
        if (x == x2 && y == y2) break;
        const int twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            x += stepX;
        }
        if (twice < dx) {
            error += dx;
            y += stepY;
        }
    }
    return pixels;
}

}  // namespace common
