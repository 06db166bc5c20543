// Flood fill of the reduced picture: the 4-connected area of one colour
// around a pixel takes another colour.
#pragma once

#include <cstdint>
#include <span>

namespace quilton::engine {

// Every pixel joined to (x, y) through pixels of value fillTarget by
// horizontal and vertical steps takes fillColour; nothing else changes.
// Does nothing when (x, y) is off the screen or does not hold fillTarget,
// or when fillColour (as a pixel byte) equals fillTarget. The runs still to
// be looked at are kept on a list of bounded size, never on the call stack,
// so any area of the screen however winding is filled. The picture is 320
// pixels wide and as many rows high as its bytes make.
void SpanFill(std::span<uint8_t> screen, int16_t x, int16_t y, int16_t fillColour, int16_t fillTarget);

}  // namespace quilton::engine
