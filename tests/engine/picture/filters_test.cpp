// The 2 x 2 block filters and the 4 x 4 pixelation on the reduced picture.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "converter/engine/colour/base_colours.h"
#include "converter/engine/colour/reduction.h"
#include "converter/engine/picture/filters.h"

namespace quilton::engine {
namespace {

using Screen = std::vector<uint8_t>;
using Quad = std::array<uint8_t, 4>;  // a block in block order

// The palette SetReducedPalette leaves, the one that filters see after reduction.
common::Palette ReducedPalette() {
    common::Palette work{};
    SetReducedPalette(work);
    return work;
}

// The screen is 320 pixels wide, stored row by row.
uint8_t& At(Screen& screen, int x, int y) { return screen[std::size_t(y * 320 + x)]; }

// A picture of colour `background` with one block at (x, y) set to `block`.
Screen WithBlock(int x, int y, const Quad& block, uint8_t background = 0) {
    Screen screen(64000, background);
    // Block order is top-left, top-right, bottom-left, bottom-right.
    At(screen, x, y) = block[0];
    At(screen, x + 1, y) = block[1];
    At(screen, x, y + 1) = block[2];
    At(screen, x + 1, y + 1) = block[3];
    return screen;
}

struct BlockCase {
    const char* name;
    // Passed to the filter as its third argument.
    int16_t parameter;
    Quad block;
    uint8_t expected;
};

template <typename Filter>
void CheckBlockCases(const BlockCase* begin, const BlockCase* end, Filter filter) {
    const common::Palette work = ReducedPalette();
    for (const BlockCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        // The last block of a row, on a white background that every filter keeps.
        Screen screen = WithBlock(318, 100, c->block, 15);
        filter(screen, work, c->parameter);
        // The whole block must take the expected colour, and the white background must stay
        // untouched.
        const Screen expected = WithBlock(318, 100, {c->expected, c->expected, c->expected, c->expected}, 15);
        EXPECT_EQ(screen, expected);
    }
}

TEST(BlendFilter, TableOfBlocks) {
    // With parameter 1 the result is looked up in the palette. Entries 16 to 255 of the reduced
    // palette are black like entry 0, and the all-black block gives 255, the last of those ties.
    const BlockCase cases[] = {
        {"one colour stays", 0, {13, 13, 13, 13}, 13},
        {"two black, two white: dark grey", 0, {0, 15, 15, 0}, 8},
        {"three white, one black: light grey", 0, {15, 0, 15, 15}, 7},
        {"blue and black tie: black", 0, {1, 0, 1, 0}, 0},
        {"palette search: black is entry 255", 1, {0, 0, 0, 0}, 255},
        {"palette search: white stays", 1, {15, 15, 15, 15}, 15},
    };
    CheckBlockCases(std::begin(cases), std::end(cases), BlendFilter);
}

TEST(BlockFilter, MostFrequentAndBrightest) {
    // Most-frequent mode counts only values 0..15. {20, 9, 30, 40} has only 9 counted, so the
    // result is 9. With nothing counted, the result is the palette entry nearest the block's
    // average colour, which here is 255.
    const BlockCase cases[] = {
        {"most frequent: 3, 5, 5, 3", kMostFrequentMode, {3, 5, 5, 3}, 3},
        {"most frequent: four different", kMostFrequentMode, {7, 2, 9, 4}, 2},
        {"most frequent: 6, 6, 6, 1", kMostFrequentMode, {6, 6, 6, 1}, 6},
        {"values above 15 are not counted", kMostFrequentMode, {20, 9, 30, 40}, 9},
        {"nothing counted: nearest entry to the average", kMostFrequentMode, {16, 17, 200, 255}, 255},
        {"brightest: first of equals", kBrightestMode, {1, 2, 4, 0}, 1},
        {"brightest: white over yellow", kBrightestMode, {14, 15, 14, 14}, 15},
        {"brightest: all black", kBrightestMode, {0, 0, 0, 0}, 0},
    };
    CheckBlockCases(std::begin(cases), std::end(cases), BlockFilter);
}

// Entries 16 to 19 average to (60 + 60 + 0 + 0) / 4 = 30 in red and 30 in green. Entry 40 holds
// exactly (30, 30, 0), so the nearest-entry search must pick it.
TEST(BlockFilter, TheFallbackUsesTheUnclampedAverageOfThePalette) {
    common::Palette work = ReducedPalette();
    StoreEntry(work, 16, {60, 0, 0});
    StoreEntry(work, 17, {60, 0, 0});
    StoreEntry(work, 18, {0, 60, 0});
    StoreEntry(work, 19, {0, 60, 0});
    StoreEntry(work, 40, {30, 30, 0});  // the exact average
    Screen screen = WithBlock(0, 0, {16, 18, 17, 19}, 0);
    BlockFilter(screen, work, kMostFrequentMode);
    EXPECT_EQ(screen, WithBlock(0, 0, {40, 40, 40, 40}, 0));
}

Screen Noise(uint32_t seed) {
    // A fixed linear congruential sequence yields repeatable pixels in 0..15 from bits 16 and up
    // of each state.
    Screen screen(64000);
    for (uint8_t& pixel : screen) {
        seed = seed * 1103515245u + 12345u;
        pixel = uint8_t((seed >> 16) % 16);
    }
    return screen;
}

TEST(Filters, AreUniformInEveryBlockAndAChangeAppliedTwiceIsTheSame) {
    const common::Palette work = ReducedPalette();
    using Apply = void (*)(Screen&, const common::Palette&);
    const Apply filters[] = {
        [](Screen& s, const common::Palette& w) { BlendFilter(s, w, 0); },
        [](Screen& s, const common::Palette& w) { BlockFilter(s, w, kMostFrequentMode); },
        [](Screen& s, const common::Palette& w) { BlockFilter(s, w, kBrightestMode); },
    };
    for (const Apply& apply : filters) {
        Screen screen = Noise(7);
        apply(screen, work);
        // Each 2 x 2 block, starting at even coordinates, must end as one colour.
        for (int y = 0; y < 200; y += 2) {
            for (int x = 0; x < 320; x += 2) {
                const uint8_t c = At(screen, x, y);
                ASSERT_TRUE(At(screen, x + 1, y) == c && At(screen, x, y + 1) == c && At(screen, x + 1, y + 1) == c)
                    << x << "," << y;
            }
        }
        // Applying a filter again to its own output must change nothing.
        const Screen once = screen;
        apply(screen, work);
        EXPECT_EQ(screen, once);
    }
}

TEST(Pixelate4x4, EveryFourByFourBlockTakesItsTopLeftPixel) {
    const Screen original = Noise(11);
    Screen screen = original;
    Pixelate4x4(screen);
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // (v & ~3) rounds down to a multiple of 4, so each pixel must equal the top-left pixel
            // of its 4 x 4 block.
            if (screen[std::size_t(y * 320 + x)] != original[std::size_t((y & ~3) * 320 + (x & ~3))]) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    // For example, (5, 6) takes the value at (4, 4).
    EXPECT_EQ(screen[6 * 320 + 5], original[4 * 320 + 4]);

    // Pixelating twice gives the same screen as pixelating once.
    const Screen once = screen;
    Pixelate4x4(screen);
    EXPECT_EQ(screen, once);
}

}  // namespace
}  // namespace quilton::engine
