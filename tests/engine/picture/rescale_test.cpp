// Rectangle resampling: exact column and row mappings (including where the
// extended-precision quotient matters), overlap, degenerate rectangles, and
// the zoom frames.
#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <vector>

#include "converter/engine/picture/rescale.h"

namespace quilton::engine {
namespace {

using Screen = std::vector<uint8_t>;

// Pixel value from its position, so any misplaced read shows.
uint8_t PatternAt(int x, int y) { return uint8_t(x * 3 + y * 101); }

// Fills a 320x200 screen so that each pixel holds PatternAt of its own position. Values wrap
// modulo 256, but pixels next to each other always differ: by 3 along a row and by 101 down a
// column.
Screen Pattern() {
    Screen screen(64000);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) screen[std::size_t(y * 320 + x)] = PatternAt(x, y);
    }
    return screen;
}

// Indexes row-major with a stride of 320 and no bounds check, so callers keep x in 0..319 and y in
// 0..199.
uint8_t At(const Screen& screen, int x, int y) { return screen[std::size_t(y * 320 + x)]; }

// One horizontal mapping to check. sourceColumns must have exactly destinationWidth entries,
// because the test reads entry j for every destination column j.
struct ColumnCase {
    const char* name;
    int16_t sourceLeft, sourceWidth, destinationLeft, destinationWidth;
    std::vector<int> sourceColumns;  // offsets from sourceLeft, by destination column
};

TEST(RescaleRegion, ColumnMappings) {
    // Each expected offset is the destination column divided by the factor destinationWidth /
    // sourceWidth, truncated. For 6 to 10 the factor is the double nearest 10/6, which is slightly
    // above 5/3. Column 5 then gives a quotient just under 3 and lands on offset 2, not 3. For 10
    // to 5 the factor is 0.5, so j maps to 2j; for 5 to 15 the factor is 3, so j maps to j/3.
    const ColumnCase cases[] = {
        {"6 to 10: column 5 falls just below 3", 40, 6, 100, 10, {0, 0, 1, 1, 2, 2, 3, 4, 4, 5}},
        {"10 to 5", 40, 10, 100, 5, {0, 2, 4, 6, 8}},
        {"5 to 15: three each", 7, 5, 200, 15, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}},
        {"same size", 3, 4, 300, 4, {0, 1, 2, 3}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Screen original = Pattern();
        Screen screen = original;
        // Rectangles are {left, top, right, bottom} with right and bottom exclusive. Both have
        // three rows, so row i of the destination (150 + i) must come from row 20 + i.
        ASSERT_TRUE(RescaleRegion(screen, {c.sourceLeft, 20, c.sourceLeft + c.sourceWidth, 23},
                                  {c.destinationLeft, 150, c.destinationLeft + c.destinationWidth, 153}));
        for (int j = 0; j < c.destinationWidth; ++j) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(At(screen, c.destinationLeft + j, 150 + i),
                          At(original, c.sourceLeft + c.sourceColumns[j], 20 + i))
                    << "column " << j << " row " << i;
            }
        }
        // Just outside the destination nothing moved.
        EXPECT_EQ(At(screen, c.destinationLeft + c.destinationWidth, 150),
                  At(original, c.destinationLeft + c.destinationWidth, 150));
        // Row 153 is the first row past the exclusive bottom edge of the destination.
        EXPECT_EQ(At(screen, c.destinationLeft, 153), At(original, c.destinationLeft, 153));
    }
}

// sourceColumn and sourceRow give, for each screen column or row, the offset inside the zoom frame
// that it should show.
struct ZoomCase {
    int16_t factor;
    int16_t x, y;
    int (*sourceColumn)(int);
    int (*sourceRow)(int);
};

TEST(RescaleRegion, ZoomFramesStretchOverTheWholeScreenExactly) {
    // Each frame must fit on the screen. For example, 240 + 80 = 320 and 150 + 50 = 200 fill it
    // exactly for factor 4. Factor 3 has a 107x67 frame, so its mapping is written as exact
    // integer fractions: column j reads 107 * j / 320, and row i reads 67 * i / 200.
    const ZoomCase cases[] = {
        {2, 0, 0, [](int j) { return j / 2; }, [](int i) { return i / 2; }},
        {2, 160, 100, [](int j) { return j / 2; }, [](int i) { return i / 2; }},
        {3, 57, 33, [](int j) { return 107 * j / 320; }, [](int i) { return 67 * i / 200; }},
        {4, 240, 150, [](int j) { return j / 4; }, [](int i) { return i / 4; }},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.factor);
        const ZoomFrame frame = ZoomFrameFor(c.factor);
        const Screen original = Pattern();
        Screen screen = original;
        ASSERT_TRUE(RescaleRegion(screen, {c.x, c.y, c.x + frame.width, c.y + frame.height}, {0, 0, 320, 200}));
        // Mismatches are counted rather than asserted one by one, so a wrong mapping gives one
        // failure instead of up to 64000.
        int wrong = 0;
        for (int i = 0; i < 200; ++i) {
            for (int j = 0; j < 320; ++j) {
                if (At(screen, j, i) != At(original, c.x + c.sourceColumn(j), c.y + c.sourceRow(i))) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(RescaleRegion, ThreeTimesRepeatsTheLastColumnAndRowTwice) {
    const Screen original = Pattern();
    Screen screen = original;
    ASSERT_TRUE(RescaleRegion(screen, {10, 20, 117, 87}, {0, 0, 320, 200}));
    // For j = 2, 107 * 2 / 320 is about 0.67, which truncates to 0. So the first three columns all
    // show source column 10.
    for (int j : {0, 1, 2}) EXPECT_EQ(At(screen, j, 0), At(original, 10, 20));
    // 107 * 318 / 320 is about 106.3 and 107 * 319 / 320 about 106.7; both give offset 106, which
    // is column 116. Row 199 gives 67 * 199 / 200, about 66.7, which is row 86.
    for (int j : {318, 319}) EXPECT_EQ(At(screen, j, 199), At(original, 116, 86));
    // 107 * 317 / 320 is just under 106, and 67 * 197 / 200 just under 66. So column 317 and row
    // 197 still read one step back: column 115 and row 85.
    EXPECT_EQ(At(screen, 317, 197), At(original, 115, 85));
}

TEST(RescaleRegion, AnOverlappingDestinationReadsThePictureAsItWas) {
    const Screen original = Pattern();
    Screen screen = original;
    // Source columns 10..29 doubled into 20..59, over the source itself.
    ASSERT_TRUE(RescaleRegion(screen, {10, 5, 30, 6}, {20, 5, 60, 6}));
    // Destination column 20 + j takes original column 10 + j/2. For j = 20 that is column 20, the
    // first column already overwritten. The check passes only if every read sees the picture from
    // before the call.
    for (int j = 0; j < 40; ++j) {
        EXPECT_EQ(At(screen, 20 + j, 5), At(original, 10 + j / 2, 5)) << j;
    }
}

TEST(RescaleRegion, RectanglesGivenRightToLeftStillStartAtTheirLeft) {
    const Screen original = Pattern();
    Screen screen = original;
    // The checks treat each first corner as the top-left of a 4x4 area. (100,100) takes (50,60),
    // (103,103) takes (53,63), and (99,99), just outside, keeps its own value.
    ASSERT_TRUE(RescaleRegion(screen, {50, 60, 46, 56}, {100, 100, 96, 96}));
    EXPECT_EQ(At(screen, 100, 100), At(original, 50, 60));
    EXPECT_EQ(At(screen, 103, 103), At(original, 53, 63));
    EXPECT_EQ(At(screen, 99, 99), At(original, 99, 99));
}

// A zero width or height in either rectangle still returns true and leaves every pixel unchanged.
// The fourth case is a destination without height.
TEST(RescaleRegion, EmptyRectanglesChangeNothing) {
    const Screen original = Pattern();
    const struct {
        CornerRect source, destination;
    } cases[] = {
        {{10, 10, 10, 50}, {0, 0, 100, 100}},  // source without width
        {{10, 10, 50, 10}, {0, 0, 100, 100}},  // source without height
        {{10, 10, 50, 50}, {0, 0, 0, 100}},    // destination without width
        {{10, 10, 50, 50}, {0, 0, 100, 0}},
    };
    for (const auto& c : cases) {
        Screen screen = original;
        EXPECT_TRUE(RescaleRegion(screen, c.source, c.destination));
        EXPECT_EQ(screen, original);
    }
}

TEST(ZoomFrameFor, FramesAndPointerRanges) {
    const struct {
        int16_t factor;
        int16_t width, height, rangeX, rangeY;
    } cases[] = {
        {2, 160, 100, 320, 100}, {3, 107, 67, 426, 133},  {4, 80, 50, 480, 150},
        {7, 160, 100, 320, 100}, {0, 160, 100, 320, 100},
    };
    for (const auto& c : cases) {
        const ZoomFrame frame = ZoomFrameFor(c.factor);
        EXPECT_EQ(frame.width, c.width) << c.factor;
        EXPECT_EQ(frame.height, c.height) << c.factor;
        EXPECT_EQ(frame.rangeX, c.rangeX) << c.factor;
        EXPECT_EQ(frame.rangeY, c.rangeY) << c.factor;
    }
}

// The offsets were once quotients taken in the 80-bit extended format; the
// exact form must give the same wherever it can matter: where j x Ws / Wd is
// a whole number (elsewhere the quotient is at least 1/Wd from one). Every
// width pair, and every source height against a spread of destination heights
// (all pairs up to 8000 were checked the same way once, in an optimised build).
TEST(RescaleSourceOffset, EqualsTheExtendedPrecisionQuotient) {
    // The comparison needs a long double with a 64-bit mantissa; other targets skip the test.
    if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "no 80-bit extended format here";
    // Truncates toward zero, as the int conversion does.
    const auto extended = [](int index, double factor) {
        return static_cast<int>(static_cast<long double>(index) / static_cast<long double>(factor));
    };
    const auto checkPair = [&](int sourceSize, int destinationSize) {
        // The factor is formed as a double, destination over source, which is the form
        // rescaleSourceOffset takes.
        const double factor = double(destinationSize) / double(sourceSize);
        // Multiples of step are exactly the indices where index * source / destination is a whole
        // number. For source 6 and destination 10 the gcd is 2 and the step is 5, so 0 and 5 are
        // tested along with their neighbours.
        const int step = destinationSize / std::gcd(sourceSize, destinationSize);
        for (int index = 0; index < destinationSize; index += step) {
            for (int near : {index - 1, index, index + 1}) {
                // Index 0 has no left neighbour; index + 1 may equal destinationSize and is still
                // compared.
                if (near < 0) continue;
                ASSERT_EQ(rescaleSourceOffset(near, factor), extended(near, factor))
                    << near << " of " << sourceSize << " -> " << destinationSize;
            }
        }
    };
    // All 102400 pairs of sizes 1..320.
    for (int source = 1; source <= 320; ++source) {
        for (int destination = 1; destination <= 320; ++destination) checkPair(source, destination);
    }
    // Sources 1, 8, 15, up to 7995, each against eight destination sizes, including sizes coprime
    // to many sources.
    for (int source = 1; source <= 8000; source += 7) {
        for (int destination : {1, 199, 200, 333, 1024, 4999, 7993, 8000}) checkPair(source, destination);
    }
}

}  // namespace
}  // namespace quilton::engine
