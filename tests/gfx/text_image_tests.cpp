/*
 * Checks the graphics layer through the GraphicsTest fixture by drawing with graphics and reading
 * back with pixel() and screen(). Text is compared cell by cell with the 8x8 code page 437 font.
 * getimage and putimage are checked for their header and size, and for how they restore the
 * screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/font_cp437.h"
#include "tests/gfx/graphics_fixture.h"

namespace gfx::testing {
namespace {

// Each row byte holds the leftmost column in bit 7, so column 0 reads bit 7 and column 7 reads bit
// 0.
bool glyphBit(const std::array<uint8_t, 8>& glyph, int column, int row) {
    return ((glyph[std::size_t(row)] >> (7 - column)) & 1) != 0;
}

TEST_F(GraphicsTest, TextDrawsOnlySetGlyphPixelsEightApartWhateverTheWriteMode) {
    graphics.setfillstyle(SOLID_FILL, 9);
    graphics.bar(0, 0, 319, 199);
    graphics.setcolor(14);
    graphics.setwritemode(XOR_PUT);  // text ignores it
    const char text[] = {'A', char(220), char(177), '\0'};
    graphics.outtextxy(40, 50, text);

    for (int i = 0; i < 3; ++i) {
        // The cast keeps bytes such as char(220) from indexing the font with a negative value
        // where char is signed.
        const auto& glyph = common::kFont8x8[static_cast<unsigned char>(text[i])];
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                ASSERT_EQ(pixel(40 + 8 * i + column, 50 + row), glyphBit(glyph, column, row) ? 14 : 9)
                    << "char " << i << " at " << column << "," << row;
    }
    EXPECT_EQ(pixel(39, 50), 9);
    // The cells start at x 40, 48 and 56, so x 39 and x 64 are the first pixels outside the
    // 24-pixel run.
    EXPECT_EQ(pixel(64, 50), 9);
}

TEST_F(GraphicsTest, ImageOfTheTopStripRoundTrips) {
    fillWithNoise();
    const std::vector<uint8_t> original(screen().begin(), screen().end());
    const unsigned size = graphics.imagesize(0, 0, 318, 49);
    // Four header bytes, then one byte a pixel: columns 0..318 and rows 0..49 make 319 × 50 =
    // 15950, so the total is 15954.
    EXPECT_EQ(size, 4u + 319u * 50u);
    std::vector<uint8_t> saved(size);
    graphics.getimage(0, 0, 318, 49, saved.data());
    EXPECT_EQ(saved[0] | (saved[1] << 8), 318);
    EXPECT_EQ(saved[2] | (saved[3] << 8), 49);

    graphics.setfillstyle(SOLID_FILL, 0);
    graphics.bar(0, 0, 319, 60);
    graphics.putimage(0, 0, saved.data(), COPY_PUT);

    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool restored = x <= 318 && y <= 49;
            const bool cleared = !restored && y <= 60;
            const uint8_t expected = cleared ? 0 : original[std::size_t(y) * 320 + std::size_t(x)];
            ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
        }
}

TEST_F(GraphicsTest, XorPutimageTwiceRestores) {
    fillWithNoise();
    const std::vector<uint8_t> original(screen().begin(), screen().end());
    std::vector<uint8_t> saved(graphics.imagesize(10, 10, 29, 19));
    graphics.getimage(10, 10, 29, 19, saved.data());
    graphics.putimage(100, 150, saved.data(), XOR_PUT);
    // XOR with the same bytes twice cancels out, so the destination returns to what it held
    // before.
    graphics.putimage(100, 150, saved.data(), XOR_PUT);
    EXPECT_TRUE(std::equal(original.begin(), original.end(), screen().begin()));
}

}  // namespace
}  // namespace gfx::testing
