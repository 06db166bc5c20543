// How a text screen looks from a viewing distance: a Gaussian blur of sigma
// 1 screen pixel, 9 taps, normalised. The squared length of a blurred
// difference, summed over the whole plane, is the difference's dot product
// with itself spread by the blur's self-convolution (17 taps, one row and one
// column at a time), which is what the eye matcher keeps.
#pragma once

#include <array>

namespace quilton::engine {

inline constexpr int kBlurReach = 4;    // screen pixels either side
inline constexpr int kSpreadReach = 8;  // twice the blur's
inline constexpr int kSpreadTaps = 2 * kSpreadReach + 1;

const std::array<double, 2 * kBlurReach + 1>& eyeBlurTaps();
const std::array<double, kSpreadTaps>& eyeSpreadTaps();

}  // namespace quilton::engine
