// The preview: cells drawn as a VGA text screen draws them, and the PNG that
// carries the picture.
#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "converter/engine/cells/text_font.h"
#include "converter/engine/colour/base_colours.h"
#include "converter/engine/output/preview.h"

namespace quilton::engine {
namespace {

// Pads the given cells to a full row of 80 with spaces in attribute 0x07.
std::vector<Glyph> OneRow(std::vector<Glyph> first) {
    first.resize(80, Glyph{32, 0x07});
    return first;
}

// Pixels are stored row by row, so (x, y) is at y * width + x.
uint8_t At(const TextScreenPicture& p, int x, int y) { return p.pixels[std::size_t(y * p.width + x)]; }

TEST(RenderCells, NineDotCellsRepeatOnlyTheLineDrawingColumn) {
    // A horizontal line (C4h), an 'A', and a full block on a bright background.
    const std::vector<Glyph> cells = OneRow({{0xC4, 0x1E}, {'A', 0x1E}, {0xDB, 0xC2}});
    // One row of 80 cells gives 640 pixels at 8 dots and 720 at 9, and the row is 16 pixels high.
    const TextScreenPicture eight = renderCells(cells, 8);
    const TextScreenPicture nine = renderCells(cells, 9);
    EXPECT_EQ(eight.width, 640);
    EXPECT_EQ(nine.width, 720);
    EXPECT_EQ(nine.height, 16);
    // lineRow is the first font row of glyph C4h with all eight bits set.
    const int lineRow = [] {
        for (int y = 0; y < 16; ++y)
            if (textFont()[0xC4][std::size_t(y)] == 0xFF) return y;
        return -1;
    }();
    ASSERT_GE(lineRow, 0);
    // At 9 dots, the ninth column of the C4h cell repeats the foreground of attribute 0x1E, which
    // is 14. The 'A' cell's ninth column, x = 17, shows background 1.
    EXPECT_EQ(At(nine, 8, lineRow), 14) << "the line runs on into the ninth column";
    EXPECT_EQ(At(nine, 9 + 8, 0), 1) << "other glyphs leave it to the background";
    // At 8 dots, column 7 follows bit 0 of each font row, so the lowest bit is the rightmost dot.
    for (int y = 0; y < 16; ++y) EXPECT_EQ(At(eight, 7, y), textFont()[0xC4][std::size_t(y)] & 1 ? 14 : 1);
    EXPECT_EQ(At(eight, 16, 5), 2);
    // In 0xC2, bit 7 is set and the background bits give 4, so the pixel shows 4 + 8 = 12.
    EXPECT_EQ(At(renderCells(OneRow({{32, 0xC2}}), 8), 0, 0), 12) << "blink shows as a bright background";
}

TEST(EncodePreviewPng, ThePictureComesBackFromThePng) {
    const TextScreenPicture picture = renderCells(OneRow({{0xDF, 0x4E}, {'Q', 0x07}}), 9);
    const common::Result<std::vector<uint8_t>> encoded = encodePreviewPng(picture);
    ASSERT_TRUE(encoded);
    const std::vector<uint8_t>& png = *encoded;

    // This uses libpng's simplified reader: read from memory, ask for 8-bit RGB, and size the
    // buffer with PNG_IMAGE_SIZE. A stride of 0 means rows are packed.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    ASSERT_EQ(int(image.width), picture.width);
    ASSERT_EQ(int(image.height), picture.height);
    // Each pixel's palette index must come back from the PNG as three bytes equal to textColourRgb
    // of that index.
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const TextColour8 c = textColourRgb(At(picture, x, y));
            const std::size_t at = std::size_t(y * picture.width + x) * 3;
            ASSERT_EQ(rgb[at], c.red) << x << "," << y;
            ASSERT_EQ(rgb[at + 1], c.green) << x << "," << y;
            ASSERT_EQ(rgb[at + 2], c.blue) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace quilton::engine
