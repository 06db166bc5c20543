// The whole conversion of a picture: cells in reading order, each matched,
// given its glyph and written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/engine/cells/scan.h"
#include "converter/engine/output/ansi_text.h"

namespace quilton::engine {
namespace {

// The text after the opening.
std::string Convert(const std::vector<uint8_t>& screen, int16_t shadeMode) {
    // A fresh template table for each call. The output is checked to begin with kAnsiOpening, and
    // only what follows is returned.
    CellTemplates templates{};
    InitCellTemplates(templates);
    MemoryTextSink sink;
    writeAnsiText(ScanCells(screen, templates, shadeMode), TextLayout{}, sink);
    EXPECT_EQ(sink.contents().substr(0, kAnsiOpening.size()), kAnsiOpening);
    return sink.contents().substr(kAnsiOpening.size());
}

// Cells are 4 by 8 pixels on a 320-wide screen. Pixel rows fromPixelRow to 7 are painted, so 4
// paints the lower half and 5 the bottom three rows.
void PaintCell(std::vector<uint8_t>& screen, int column, int row, int fromPixelRow, uint8_t colour) {
    for (int r = fromPixelRow; r < 8; ++r) {
        for (int c = 0; c < 4; ++c) screen[std::size_t((row * 8 + r) * 320 + column * 4 + c)] = colour;
    }
}

// The screen holds 80 by 25 cells. Each line keeps 79 of them, lines end in CR LF, and the last
// ends with a reset instead.
TEST(ScanCells, ABlackPictureGivesTwentyFiveLinesOfSpaces) {
    const std::vector<uint8_t> screen(64000, 0);
    std::string expected;
    for (int row = 0; row < 24; ++row) expected += std::string(79, ' ') + "\r\n";
    expected += std::string(79, ' ') + "\x1b[0m";
    EXPECT_EQ(Convert(screen, 1), expected);
}

TEST(ScanCells, CellsAreWrittenInReadingOrderAndTheLastColumnIsDropped) {
    std::vector<uint8_t> screen(64000, 0);
    PaintCell(screen, 0, 0, 0, 1);  // blue over yellow
    PaintCell(screen, 0, 0, 4, 14);
    PaintCell(screen, 1, 0, 0, 4);    // all red
    PaintCell(screen, 79, 0, 0, 15);  // the 80th column never shows
    PaintCell(screen, 2, 24, 5, 9);   // three bottom rows light blue, last line

    const std::string text = Convert(screen, 1);
    // Only the escape needed for each change is written: the red cell repeats the background 40,
    // and the black cells after it need only 37.
    const std::string firstLine = "\x1b[1;33;44m\xdc\x1b[0;31;40m\xdb\x1b[37m" + std::string(77, ' ') + "\r\n";
    ASSERT_GE(text.size(), firstLine.size());
    EXPECT_EQ(text.substr(0, firstLine.size()), firstLine);

    // The last line starts with two plain spaces, because its first two cells are black, like the
    // rest.
    const std::string lastLine = "  \x1b[1;34m\xdc\x1b[0;37;40m" + std::string(76, ' ') + "\x1b[0m";
    ASSERT_GE(text.size(), lastLine.size());
    EXPECT_EQ(text.substr(text.size() - lastLine.size()), lastLine);
}

TEST(ScanCells, ShadeModeDecidesTheGlyphForTwoBrightColours) {
    std::vector<uint8_t> screen(64000, 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 4; ++x) screen[std::size_t(y * 320 + x)] = x < 2 ? 12 : 9;
    }
    // Red on the left and light blue on the right: shade mode 1 gives glyph 0xb1 and mode 0 gives
    // 0xde, with the same attribute escape. The 11 characters are the 10-character escape plus the
    // glyph.
    EXPECT_EQ(Convert(screen, 1).substr(0, 11), "\x1b[1;34;41m\xb1");
    EXPECT_EQ(Convert(screen, 0).substr(0, 11), "\x1b[1;34;41m\xde");
}

}  // namespace
}  // namespace quilton::engine
