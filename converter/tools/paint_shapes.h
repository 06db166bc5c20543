// The Paint stage's shapes on a picture in memory: a filled box and a
// 3-pixel line in one colour, exactly as the graphics layer's bar and thick
// line put them on the screen. The picture is 320 pixels wide and as many
// rows high as its bytes make; whatever falls off it is left out.
#pragma once

#include <cstdint>
#include <span>

namespace quilton {

// Every pixel from (left, top) to (right, bottom), both corners included, in
// either order.
void PaintBox(std::span<uint8_t> picture, int left, int top, int right, int bottom, uint8_t colour);

// A 3-pixel solid line from (x1, y1) to (x2, y2), both ends included.
void PaintLine(std::span<uint8_t> picture, int x1, int y1, int x2, int y2, uint8_t colour);

}  // namespace quilton
