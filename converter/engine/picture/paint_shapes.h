// The Paint stage's shapes on a picture in memory: a filled box and a
// 3-pixel line in one colour, exactly as the graphics layer's bar and thick
// line put them on the screen. Whatever falls off the picture is left out.
#pragma once

#include <cstdint>
#include <span>

#include "converter/engine/picture/picture_geometry.h"

namespace quilton::engine {

// Every pixel of the area, both corners included; corners given the other
// way round are taken as they come.
void PaintBox(std::span<uint8_t> picture, CornerRect area, uint8_t colour);

// A 3-pixel solid line from `from` to `to`, both ends included.
void PaintLine(std::span<uint8_t> picture, Point from, Point to, uint8_t colour);

}  // namespace quilton::engine
