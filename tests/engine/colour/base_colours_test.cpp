// Nearest-colour searches, their tie rules, and the base-colour preview.
#include <gtest/gtest.h>

#include "converter/engine/colour/base_colours.h"
#include "converter/engine/colour/reduction.h"

namespace quilton::engine {
namespace {

struct NearestCase {
    Rgb query;
    int16_t expected;
};

// Distance is the sum of absolute channel differences, and the lowest colour number wins a tie.
// Far-off or negative queries fall back to 0.
TEST(NearestBaseColour, PicksTheClosestAndTheLowestNumberOnATie) {
    const NearestCase cases[] = {
        {{0, 0, 21}, 0},    // black and blue tie at 21
        {{21, 21, 42}, 8},  // dark grey and light blue tie at 21
        {{42, 42, 0}, 6},   // brown at 21
        {{63, 0, 0}, 4},   {{50, 50, 50}, 7},    {{55, 55, 55}, 15},
        {{63, 63, 0}, 14}, {{200, 200, 200}, 0},  // every distance beyond the start value
        {{-100, 0, 0}, 0},
    };
    for (const NearestCase& c : cases) {
        EXPECT_EQ(NearestBaseColour(c.query.red, c.query.green, c.query.blue), c.expected)
            << c.query.red << "," << c.query.green << "," << c.query.blue;
    }
}

TEST(NearestBaseColour, EachBaseColourFindsItself) {
    for (int16_t n = 0; n < 16; ++n) {
        const Rgb colour = BaseColours[n];
        EXPECT_EQ(NearestBaseColour(colour.red, colour.green, colour.blue), n);
    }
}

TEST(ColourDistance, IsTheSumOfAbsoluteDifferences) {
    // Three full channel differences: 3 * 63 = 189. The second pair differs by 20 + 10 + 0 = 30.
    EXPECT_EQ(ColourDistance({0, 0, 0}, {63, 63, 63}), 189);
    EXPECT_EQ(ColourDistance({10, 50, 20}, {30, 40, 20}), 30);
}

// This search breaks ties the opposite way to NearestBaseColour: the highest entry wins.
TEST(NearestPaletteEntry, TheHighestEntryWinsATie) {
    common::Palette work{};
    StoreEntry(work, 3, {10, 10, 10});
    StoreEntry(work, 7, {10, 10, 10});
    StoreEntry(work, 9, {12, 10, 10});
    // Entries 7 and 3 are equal; everything else is black and further away.
    for (int e = 10; e < 256; ++e) StoreEntry(work, e, {40, 40, 40});
    EXPECT_EQ(NearestPaletteEntry(work, 10, 10, 10), 7);
    // Entries 7 and 9 both lie at distance 1 from (11, 10, 10), and 9, the higher, is returned.
    EXPECT_EQ(NearestPaletteEntry(work, 11, 10, 10), 9);  // 7 and 9 tie at 1
    EXPECT_EQ(NearestPaletteEntry(work, 200, 200, 200), 0);
}

// After the reduction, a black query resolves to entry 255, and a bright yellow query to 14.
TEST(NearestPaletteEntry, BlackAfterTheReductionIsEntry255) {
    common::Palette work{};
    SetReducedPalette(work);
    EXPECT_EQ(NearestPaletteEntry(work, 0, 0, 0), 255);
    EXPECT_EQ(NearestPaletteEntry(work, 63, 63, 21), 14);
}

// Each entry goes through the base-colour search with its lowest-number tie rule: (0, 0, 21) shows
// black, (21, 21, 42) dark grey 8, (50, 50, 50) colour 7, and (63, 63, 0) colour 14.
TEST(BuildShownPalette, EveryEntryBecomesItsNearestBaseColour) {
    common::Palette work{};
    for (int e = 0; e < 256; ++e) StoreEntry(work, e, {50, 50, 50});
    StoreEntry(work, 0, {0, 0, 21});
    StoreEntry(work, 1, {21, 21, 42});
    StoreEntry(work, 255, {63, 63, 0});
    common::Palette shown{};
    BuildShownPalette(work, shown);

    const auto shownEntry = [&](int e) {
        const Rgb c = PaletteEntry(shown, e);
        return std::array{c.red, c.green, c.blue};
    };
    const auto base = [](int n) {
        const Rgb c = BaseColours[n];
        return std::array{c.red, c.green, c.blue};
    };
    EXPECT_EQ(shownEntry(0), base(0));
    EXPECT_EQ(shownEntry(1), base(8));
    EXPECT_EQ(shownEntry(128), base(7));
    EXPECT_EQ(shownEntry(255), base(14));
    EXPECT_EQ(PaletteEntry(work, 0).blue, 21);  // the working palette is left alone
}

}  // namespace
}  // namespace quilton::engine
