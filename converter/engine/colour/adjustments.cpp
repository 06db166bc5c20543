// The palette adjustments: gain keys and their preview, four-level
// threshold, grey.
#include "converter/engine/colour/adjustments.h"

#include <algorithm>
#include <array>

#include "converter/engine/colour/base_colours.h"

namespace quilton::engine {

namespace {

// What one key does to the three offsets.
struct BoostKey {
    uint8_t key;
    int16_t red, green, blue;
};

// Keys are matched by exact byte, so upper case raises an offset and lower case lowers it.
constexpr std::array<BoostKey, 8> kBoostKeys = {{
    {'A', 1, 1, 1},
    {'a', -1, -1, -1},
    {'R', 1, 0, 0},
    {'r', -1, 0, 0},
    {'G', 0, 1, 0},
    {'g', 0, -1, 0},
    {'B', 0, 0, 1},
    {'b', 0, 0, -1},
}};

// This keeps the gain within 0..400 per cent: 100 + 5 x -20 = 0 and 100 + 5 x 60 = 400.
int16_t ClampOffset(int16_t offset) { return std::clamp(offset, kBoostMinimum, kBoostMaximum); }

uint8_t ApplyGain(uint8_t component, int16_t gainPercent) {
    // The product is at most 63 x 400 = 25200, which fits int16, and the division truncates. For
    // example, 40 at 115 % gives 4600 / 100 = 46, and 40 at 200 % gives 80, which is capped to 63.
    const int16_t scaled = int16_t(component * gainPercent / 100);
    return uint8_t(std::min<int16_t>(scaled, 63));
}

uint8_t Quantise(uint8_t component) {
    // The cuts fall at 16, 32 and 48. For example, 30 falls in the second quarter and becomes 21.
    if (component < 16) return 0;
    if (component < 32) return 21;
    if (component < 48) return 42;
    return 63;
}

}  // namespace

bool ApplyBoostKey(BoostOffsets& offsets, uint8_t key) {
    const auto match =
        std::find_if(kBoostKeys.begin(), kBoostKeys.end(), [key](const BoostKey& k) { return k.key == key; });
    if (match == kBoostKeys.end()) {
        return false;
    }
    // Each channel is clamped on its own, so an 'A' with red already at 60 leaves red at 60 while
    // green and blue still rise.
    offsets.BoostRed = ClampOffset(int16_t(offsets.BoostRed + match->red));
    offsets.BoostGreen = ClampOffset(int16_t(offsets.BoostGreen + match->green));
    offsets.BoostBlue = ClampOffset(int16_t(offsets.BoostBlue + match->blue));
    return true;
}

void ApplyGains(const common::Palette& work, const BoostOffsets& offsets, common::Palette& gained) {
    const std::array<int16_t, 3> gains = {
        int16_t(100 + 5 * offsets.BoostRed),
        int16_t(100 + 5 * offsets.BoostGreen),
        int16_t(100 + 5 * offsets.BoostBlue),
    };
    for (std::size_t i = 0; i < work.size(); ++i) {
        // Entries are stored as red, green, blue triples, so i % 3 picks the gain of the
        // component's channel.
        gained[i] = ApplyGain(work[i], gains[i % 3]);
    }
}

void BoostPreview(const common::Palette& work, const BoostOffsets& offsets, common::Palette& shown) {
    ApplyGains(work, offsets, shown);
    // This runs in place: BuildShownPalette reads each entry before it overwrites that same entry.
    BuildShownPalette(shown, shown);
}

void ThresholdPalette(common::Palette& work) {
    for (uint8_t& component : work) {
        component = Quantise(component);
    }
}

void GreyPalette(common::Palette& work) {
    for (int e = 0; e < 256; ++e) {
        const Rgb colour = PaletteEntry(work, e);
        // The sum is at most 189 and the division truncates. For example, (10, 20, 31) sums to 61,
        // which gives grey 20.
        const int16_t grey = int16_t((colour.red + colour.green + colour.blue) / 3);
        StoreEntry(work, e, Rgb{grey, grey, grey});
    }
}

}  // namespace quilton::engine
