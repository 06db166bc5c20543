// Gain keys and their base-colour preview, the four-level threshold and grey.
#include <gtest/gtest.h>

#include "converter/engine/colour/adjustments.h"
#include "converter/engine/colour/base_colours.h"

namespace quilton::engine {
namespace {

struct KeyCase {
    uint8_t key;
    BoostOffsets expected;
};

// Offsets start at zero, as the exact plus-or-minus-one results show. An uppercase letter adds 1,
// a lowercase one subtracts 1, and 'A'/'a' move all three channels.
TEST(ApplyBoostKey, EachLetterMovesItsChannels) {
    const KeyCase cases[] = {
        {'A', {1, 1, 1}}, {'a', {-1, -1, -1}}, {'R', {1, 0, 0}}, {'r', {-1, 0, 0}},
        {'G', {0, 1, 0}}, {'g', {0, -1, 0}},   {'B', {0, 0, 1}}, {'b', {0, 0, -1}},
    };
    for (const KeyCase& c : cases) {
        BoostOffsets offsets;
        EXPECT_TRUE(ApplyBoostKey(offsets, c.key)) << c.key;
        EXPECT_EQ(offsets.BoostRed, c.expected.BoostRed) << c.key;
        EXPECT_EQ(offsets.BoostGreen, c.expected.BoostGreen) << c.key;
        EXPECT_EQ(offsets.BoostBlue, c.expected.BoostBlue) << c.key;
    }
}

TEST(ApplyBoostKey, OffsetsStopAtTheirLimits) {
    BoostOffsets offsets;
    // 61 presses are one more than the limit of 60; the last one is accepted but has no effect.
    for (int i = 0; i < 61; ++i) ApplyBoostKey(offsets, 'A');
    EXPECT_EQ(offsets.BoostRed, 60);
    EXPECT_EQ(offsets.BoostGreen, 60);
    EXPECT_EQ(offsets.BoostBlue, 60);
    // 100 presses from 60 reach the lower limit of -20 and stay there; red is not touched.
    for (int i = 0; i < 100; ++i) ApplyBoostKey(offsets, 'g');
    EXPECT_EQ(offsets.BoostGreen, -20);
    EXPECT_EQ(offsets.BoostRed, 60);
}

TEST(ApplyBoostKey, AnyOtherKeyIsRefusedAndChangesNothing) {
    BoostOffsets offsets{3, -4, 5};
    // Space, 'x', escape, carriage return and zero are all refused.
    for (uint8_t key : {uint8_t(' '), uint8_t('x'), uint8_t(27), uint8_t(13), uint8_t(0)}) {
        EXPECT_FALSE(ApplyBoostKey(offsets, key));
    }
    EXPECT_EQ(offsets.BoostRed, 3);
    EXPECT_EQ(offsets.BoostGreen, -4);
    EXPECT_EQ(offsets.BoostBlue, 5);
}

// Each work colour is chosen so that the gained value, not a neighbour of
// it, decides which base colour the preview shows.
struct PreviewCase {
    BoostOffsets offsets;
    Rgb work;
    int16_t shownBase;
};

// The gain is 100 + 5 * offset percent, then truncated and clamped to 63. For example, 63 with
// offset 60 gives 63 * 400 / 100 = 252, clamped to 63; offset -20 gives 0 %, so 63 turns black.
TEST(BoostPreview, GainsTruncateClampAndEndInBaseColours) {
    const PreviewCase cases[] = {
        {{1, 0, 0}, {20, 0, 11}, 8},    // 105 %: 20 gives 21 (20 would stay black, 22 turn red)
        {{1, 0, 0}, {63, 21, 21}, 12},  // 66 clamped to 63
        {{-1, 0, 0}, {10, 1, 21}, 0},   // 95 %: 10 gives 9, not 10 (which shows dark grey)
        {{60, 60, 60}, {63, 0, 0}, 4},  // 252 clamped to 63
        {{60, 60, 60}, {15, 15, 15}, 15}, {{-20, -20, -20}, {63, 63, 63}, 0},
        {{0, 0, -20}, {0, 0, 63}, 0},  // the blue offset acts on blue only
        {{0, 0, -20}, {63, 0, 0}, 4},
    };
    for (const PreviewCase& c : cases) {
        common::Palette work{};
        // Only entry 100 is set; the others stay black.
        StoreEntry(work, 100, c.work);
        common::Palette shown{};
        BoostPreview(work, c.offsets, shown);
        const Rgb got = PaletteEntry(shown, 100);
        const Rgb want = BaseColours[c.shownBase];
        EXPECT_EQ(std::tie(got.red, got.green, got.blue), std::tie(want.red, want.green, want.blue))
            << c.work.red << "," << c.work.green << "," << c.work.blue;
        // The preview writes into shown and leaves the working palette unchanged.
        EXPECT_EQ(PaletteEntry(work, 100).red, c.work.red);
    }
}

// Each component byte maps to 0, 21, 42 or 63 by its quarter of 0 to 63. The cases probe both ends
// of each quarter.
TEST(ThresholdPalette, ComponentsFallIntoFourLevels) {
    const std::pair<uint8_t, uint8_t> cases[] = {
        {0, 0}, {15, 0}, {16, 21}, {31, 21}, {32, 42}, {47, 42}, {48, 63}, {63, 63},
    };
    common::Palette work{};
    // Every byte of the palette is filled cyclically with the eight cases, whatever entry or
    // channel it belongs to.
    for (std::size_t i = 0; i < work.size(); ++i) work[i] = cases[i % 8].first;
    ThresholdPalette(work);
    for (std::size_t i = 0; i < work.size(); ++i) {
        EXPECT_EQ(work[i], cases[i % 8].second) << "from " << int(cases[i % 8].first);
    }
}

// Each channel becomes (r + g + b) / 3, truncated: 63 / 3 = 21, 2 / 3 = 0 and 70 / 3 = 23.
TEST(GreyPalette, EntriesTakeTheirTruncatedAverage) {
    common::Palette work{};
    StoreEntry(work, 0, {63, 0, 0});
    StoreEntry(work, 1, {1, 1, 0});
    StoreEntry(work, 2, {10, 20, 40});
    GreyPalette(work);
    const Rgb expected[] = {{21, 21, 21}, {0, 0, 0}, {23, 23, 23}};
    for (int e = 0; e < 3; ++e) {
        const Rgb got = PaletteEntry(work, e);
        EXPECT_EQ(std::tie(got.red, got.green, got.blue),
                  std::tie(expected[e].red, expected[e].green, expected[e].blue));
    }
}

}  // namespace
}  // namespace quilton::engine
