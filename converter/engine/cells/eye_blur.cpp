/*
 * Computes, once each on first use, the normalised 9-tap Gaussian with weight exp(-i^2 / 2) at
 * offset i, and its 17-tap self-convolution, each kept in a function-local static.
 */
#include "converter/engine/cells/eye_blur.h"

#include <cmath>

namespace quilton::engine {

const std::array<double, 2 * kBlurReach + 1>& eyeBlurTaps() {
    static const std::array<double, 2 * kBlurReach + 1> taps = [] {
        std::array<double, 2 * kBlurReach + 1> t{};
        double sum = 0;
        for (int i = -kBlurReach; i <= kBlurReach; ++i) sum += t[std::size_t(i + kBlurReach)] = std::exp(-0.5 * i * i);
        for (double& tap : t) tap /= sum;
        return t;
    }();
    return taps;
}

const std::array<double, kSpreadTaps>& eyeSpreadTaps() {
    static const std::array<double, kSpreadTaps> taps = [] {
        const auto& blur = eyeBlurTaps();
        std::array<double, kSpreadTaps> t{};
        for (std::size_t i = 0; i < blur.size(); ++i) {
            // Tap i times tap j lands at i + j, so offsets 0..8 of each fill 0..16 of the result.
            for (std::size_t j = 0; j < blur.size(); ++j) t[i + j] += blur[i] * blur[j];
        }
        // Mirrored to the last bit, so that either side may stand for the other.
        for (std::size_t k = 0; k < kSpreadReach; ++k) t[t.size() - 1 - k] = t[k];
        return t;
    }();
    return taps;
}

}  // namespace quilton::engine
