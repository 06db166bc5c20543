// The mouse pointer as the hosts draw it over the screen: a small arrow,
// black outline and white fill, its tip at the top-left corner.
#pragma once

#include <array>
#include <cstdint>

namespace host {

inline constexpr int kArrowWidth = 11;
inline constexpr int kArrowHeight = 17;

// 0xAARRGGBB pixels row by row; 0 where the screen shows through.
using ArrowPixels = std::array<uint32_t, kArrowWidth * kArrowHeight>;
const ArrowPixels& pointerArrow();

}  // namespace host
