/*
 * Draws lines, rectangles, bars, single pixels and text through Graphics on the fixture's open
 * graphics screen, then checks display memory directly. Most tests compare against a snapshot with
 * changedPixels, or count pixels of the drawing colour on the screen that initgraph cleared. Line
 * tests run over a table with one segment per octant, in thin, thick and XOR forms. Other tests
 * cover rectangle edges and corners, clipped bars, writes past the end of display memory, and a
 * user line pattern.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "tests/gfx/graphics_fixture.h"

namespace gfx::testing {
namespace {

using Point = std::pair<int, int>;

// Turns each byte offset that differs into (x, y) with a stride of 320. after must be at least as
// long as before.
std::set<Point> changedPixels(const std::vector<uint8_t>& before, std::span<const uint8_t> after) {
    std::set<Point> changed;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) changed.insert({int(i % 320), int(i / 320)});
    }
    return changed;
}

// Both endpoints are drawn, so a segment from a point to itself is one pixel.
struct Segment {
    int x1, y1, x2, y2;
};

// googletest calls this to print the parameter in failure messages.
void PrintTo(const Segment& s, std::ostream* out) {
    *out << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

// One line in each octant, plus the axis and diagonal cases.
const Segment kOctants[] = {
    {100, 100, 140, 110}, {100, 100, 110, 140}, {100, 100, 90, 140},  {100, 100, 60, 110},
    {100, 100, 60, 90},   {100, 100, 90, 60},   {100, 100, 110, 60},  {100, 100, 140, 90},
    {100, 100, 140, 100}, {100, 100, 100, 60},  {100, 100, 130, 130}, {100, 100, 100, 100},
};

// Each TEST_P below runs once per segment in kOctants, each time on a fresh fixture with a cleared
// screen.
class LineOctants : public GraphicsFixture<::testing::TestWithParam<Segment>> {};

TEST_P(LineOctants, ThinLineIncludesBothEndsWithOnePixelPerMajorStep) {
    const Segment s = GetParam();
    graphics.setcolor(7);
    graphics.line(s.x1, s.y1, s.x2, s.y2);

    EXPECT_EQ(pixel(s.x1, s.y1), 7);
    EXPECT_EQ(pixel(s.x2, s.y2), 7);
    const int major = std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1));
    // For example, (100,100)-(140,110) has a major length of 40, so 41 pixels are drawn. The
    // zero-length segment gives exactly 1.
    EXPECT_EQ(std::ranges::count(screen(), 7), major + 1);
}

TEST_P(LineOctants, ThickLineIsThreeStrokesAcrossTheMajorAxis) {
    const Segment s = GetParam();
    graphics.setcolor(7);
    graphics.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    graphics.line(s.x1, s.y1, s.x2, s.y2);

    const bool mostlyHorizontal = std::abs(s.x2 - s.x1) >= std::abs(s.y2 - s.y1);
    // across is 0 for mostly-horizontal lines, so the extra strokes sit one row above and below.
    // It is 1 for steep lines, putting them one column left and right.
    const int across = mostlyHorizontal ? 0 : 1;
    for (int side : {-1, 1}) {
        EXPECT_EQ(pixel(s.x1 + side * across, s.y1 + side * (1 - across)), 7);
        EXPECT_EQ(pixel(s.x2 + side * across, s.y2 + side * (1 - across)), 7);
    }
    const int major = std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1));
    // Three full strokes with no shared pixels: 3 * 41 = 123 for the first segment.
    EXPECT_EQ(std::ranges::count(screen(), 7), 3 * (major + 1));
}

TEST_P(LineOctants, XorLineDrawnTwiceRestoresEveryPixel) {
    const Segment s = GetParam();
    for (int thickness : {NORM_WIDTH, THICK_WIDTH}) {
        fillWithNoise();
        const std::vector<uint8_t> before(screen().begin(), screen().end());
        graphics.setcolor(15);
        graphics.setwritemode(XOR_PUT);
        graphics.setlinestyle(SOLID_LINE, 0, thickness);
        graphics.line(s.x1, s.y1, s.x2, s.y2);
        // Colour 15 under XOR always changes a pixel, so the first draw must leave a difference.
        // Without this check the restore check could pass on a line that drew nothing.
        EXPECT_FALSE(changedPixels(before, screen()).empty());
        graphics.line(s.x1, s.y1, s.x2, s.y2);
        EXPECT_TRUE(changedPixels(before, screen()).empty()) << "thickness " << thickness;
    }
}

INSTANTIATE_TEST_SUITE_P(Octants, LineOctants, ::testing::ValuesIn(kOctants));

TEST_F(GraphicsTest, FortyFiveDegreeBevelIsFourPixels) {
    const std::vector<uint8_t> before(screen().begin(), screen().end());
    graphics.setcolor(8);
    graphics.line(20, 30, 23, 27);
    // A 45-degree line steps one pixel on both axes at once, so exactly four pixels change.
    EXPECT_EQ(changedPixels(before, screen()), (std::set<Point>{{20, 30}, {21, 29}, {22, 28}, {23, 27}}));
}

TEST_F(GraphicsTest, XorRectangleFlipsEachPixelOnceAndTwiceRestores) {
    for (int thickness : {NORM_WIDTH, THICK_WIDTH}) {
        fillWithNoise();
        const std::vector<uint8_t> before(screen().begin(), screen().end());
        graphics.setcolor(0x0F);
        graphics.setwritemode(XOR_PUT);
        graphics.setlinestyle(SOLID_LINE, 0, thickness);

        graphics.rectangle(10, 20, 60, 45);
        for (Point corner : {Point{10, 20}, Point{60, 20}, Point{60, 45}, Point{10, 45}}) {
            const auto offset = std::size_t(corner.second * 320 + corner.first);
            // Corners belong to two edges. A corner flipped twice would show its old value, so
            // each must end at its old value XOR 0x0F.
            EXPECT_EQ(screen()[offset], before[offset] ^ 0x0F) << "corner flipped exactly once";
        }
        if (thickness == NORM_WIDTH) {
            // Top and bottom each span x 10..60, 51 pixels. The sides add rows 21..44, 24 pixels
            // each, without their corners: 150 in all. Only the thin case is counted.
            EXPECT_EQ(changedPixels(before, screen()).size(), std::size_t(2 * 51 + 2 * 24));
        }

        graphics.rectangle(10, 20, 60, 45);
        EXPECT_TRUE(changedPixels(before, screen()).empty()) << "thickness " << thickness;
    }
}

TEST_F(GraphicsTest, CopyModeRectangleIsTheFourEdges) {
    graphics.setcolor(3);
    graphics.rectangle(5, 6, 8, 9);
    // Edges are inclusive, so a 5..8 by 6..9 rectangle is 12 pixels. The interior 6..7 by 7..8
    // stays 0.
    const std::set<Point> expected = {{5, 6}, {6, 6}, {7, 6}, {8, 6}, {5, 9}, {6, 9},
                                      {7, 9}, {8, 9}, {5, 7}, {5, 8}, {8, 7}, {8, 8}};
    std::set<Point> drawn;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (pixel(x, y) == 3) drawn.insert({x, y});
    EXPECT_EQ(drawn, expected);
}

// The expect fields are the inclusive bounds left after clipping to 0..319 and 0..199.
struct BarCase {
    int left, top, right, bottom;
    int expectLeft, expectTop, expectRight, expectBottom;
};

void PrintTo(const BarCase& c, std::ostream* out) {
    *out << "bar(" << c.left << "," << c.top << "," << c.right << "," << c.bottom << ")";
}

class BarBounds : public GraphicsFixture<::testing::TestWithParam<BarCase>> {};

TEST_P(BarBounds, FillsBoundsIncludedClippedToTheScreenInAnyWriteMode) {
    const BarCase c = GetParam();
    graphics.setwritemode(XOR_PUT);  // bars ignore it
    graphics.setfillstyle(SOLID_FILL, 12);
    graphics.bar(c.left, c.top, c.right, c.bottom);
    // The bar is drawn a second time in XOR mode. If bars obeyed the write mode this would clear
    // them back to 0, so colour 12 after two draws shows they overwrite.
    graphics.bar(c.left, c.top, c.right, c.bottom);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool inside = x >= c.expectLeft && x <= c.expectRight && y >= c.expectTop && y <= c.expectBottom;
            ASSERT_EQ(pixel(x, y), inside ? 12 : 0) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, BarBounds,
                         ::testing::Values(BarCase{4, 5, 14, 15, 4, 5, 14, 15},              // inside
                                           BarCase{7, 7, 7, 7, 7, 7, 7, 7},                  // one pixel
                                           BarCase{-10, -3, 5, 2, 0, 0, 5, 2},               // top-left off screen
                                           BarCase{300, 190, 400, 250, 300, 190, 319, 199},  // bottom-right
                                           BarCase{-50, -50, 500, 500, 0, 0, 319, 199}));

// After the last byte of display memory, 64 bytes are set to 0xAA as sentinels. Each shape then
// crosses the right or bottom edge; (320,199) and (0,200) both fall on offset 64000, the first
// sentinel.
TEST_F(GraphicsTest, NothingIsWrittenPastTheEndOfDisplayMemory) {
    const uint32_t end = pc::FarPtr{pc::kGraphicsSegment, 0}.linear() + pc::kGraphicsBytes;
    for (uint32_t i = 0; i < 64; ++i) machine.memory().write8(end + i, 0xAA);
    graphics.setcolor(1);
    graphics.setfillstyle(SOLID_FILL, 1);
    graphics.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    graphics.line(250, 199, 330, 210);
    graphics.rectangle(300, 195, 330, 205);
    graphics.bar(310, 198, 330, 260);
    graphics.putpixel(320, 199, 1);
    graphics.putpixel(0, 200, 1);
    graphics.outtextxy(316, 196, "XY");
    for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(machine.memory().read8(end + i), 0xAA);
    // Reads off the screen return 0 rather than a byte from outside display memory.
    EXPECT_EQ(graphics.getpixel(-1, 0), 0u);
    EXPECT_EQ(graphics.getpixel(0, 200), 0u);
}

TEST_F(GraphicsTest, UserPatternLeavesGapsWhereItsBitsAreClear) {
    graphics.setcolor(5);
    graphics.setlinestyle(USERBIT_LINE, 0xF0F0, NORM_WIDTH);
    graphics.line(0, 0, 15, 0);
    // The expectation reads 0xF0F0 from its top bit: x 0..3 are drawn, x 4..7 stay 0, and so on
    // for 16 pixels.
    for (int x = 0; x < 16; ++x) EXPECT_EQ(pixel(x, 0), (x / 4) % 2 == 0 ? 5 : 0) << x;
}

}  // namespace
}  // namespace gfx::testing
