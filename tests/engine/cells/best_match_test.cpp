// The best-match matcher against an exhaustive search: on small pictures no
// cell's error can be lowered by any other glyph of its set or any other
// colour pair it may use.
#include <gtest/gtest.h>

#include <algorithm>

#include "converter/engine/cells/best_match.h"
#include "converter/engine/cells/text_font.h"
#include "tests/support/cell_pictures.h"

namespace quilton::engine {
namespace {

// The glyph set to search, whether backgrounds may use the 0x80 attribute bit, and the picture
// size in cells.
struct SearchCase {
    GlyphSet set;
    bool bright;
    int columns, rows;
};

TEST(MatchBestCells, NoOtherChoiceInTheSetLowersAnyCellsError) {
    const SearchCase cases[] = {
        {GlyphSet::Blocks, false, 6, 3},
        {GlyphSet::Blocks, true, 6, 3},
        {GlyphSet::All, false, 3, 1},
        {GlyphSet::All, true, 3, 1},
    };
    const Font8x16& font = textFont();
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.set == GlyphSet::All ? "all" : "blocks") << (c.bright ? " bright" : ""));
        const FullColourPicture picture = quiltest::MixedCellsPicture(c.columns, c.rows, c.bright ? 7u : 3u);
        // The exhaustive loops below try every code of the set with every allowed colour pair and
        // compare each cell's error against the matcher's choice.
        const std::vector<Glyph> chosen = matchBestCells(picture, buildGlyphCoverage(c.set, font), c.bright);
        ASSERT_EQ(chosen.size(), std::size_t(c.columns * c.rows));
        const std::vector<uint8_t> codes = glyphCodes(c.set);
        // Sixteen backgrounds only when bright: the upper eight exist only through the 0x80
        // attribute bit.
        const int backgrounds = c.bright ? 16 : 8;
        for (int cell = 0; cell < c.columns * c.rows; ++cell) {
            const int column = cell % c.columns, row = cell / c.columns;
            const Glyph got = chosen[std::size_t(cell)];
            ASSERT_NE(std::find(codes.begin(), codes.end(), got.character), codes.end()) << int(got.character);
            if (!c.bright) {
                ASSERT_EQ(got.attribute & 0x80, 0) << "cell " << cell;
            }
            const int64_t error = cellError(picture, column, row, got, font);
            for (uint8_t code : codes) {
                for (int fg = 0; fg < 16; ++fg) {
                    for (int bg = 0; bg < backgrounds; ++bg) {
                        // Foreground in bits 0..3, the background's low three bits in 4..6, and
                        // 0x80 for backgrounds 8..15; foreground 12 on background 9 gives 12 | 1
                        // << 4 | 0x80 = 0x9C.
                        const Glyph other{code, uint8_t(fg | (bg & 7) << 4 | (bg >= 8 ? 0x80 : 0))};
                        // Ties are allowed: the matcher's choice only has to have an error no
                        // larger than any alternative's.
                        ASSERT_GE(cellError(picture, column, row, other, font), error)
                            << "cell " << cell << ": code " << int(code) << " fg " << fg << " bg " << bg
                            << " beats code " << int(got.character) << " attribute " << int(got.attribute);
                    }
                }
            }
        }
    }
}

TEST(MatchBestCells, AFlatCellIsASpaceOnADarkColourAndAFullBlockInABrightOne) {
    FullColourPicture picture{8, 8, {}, {}, {}};
    picture.red.assign(64, 0);
    picture.green.assign(64, 0);
    picture.blue.assign(64, 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const auto at = std::size_t(y * 8 + x);
            picture.red[at] = x < 4 ? 0 : 255;  // blue, then light red (255, 85, 85)
            picture.green[at] = x < 4 ? 0 : 85;
            picture.blue[at] = x < 4 ? 170 : 85;
        }
    }
    // The picture becomes two cells, and the colour changes at x = 4, so each cell is one flat
    // colour.
    const auto glyphs = matchBestCells(picture, buildGlyphCoverage(GlyphSet::Blocks, textFont()), false);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].character, 32);
    EXPECT_EQ(glyphs[0].attribute >> 4, 1);
    EXPECT_EQ(glyphs[1].character, 219);
    // Without bright backgrounds a background can only be 0..7, so light red (12) can fill a cell
    // only as the foreground of a full block, 219.
    EXPECT_EQ(glyphs[1].attribute & 15, 12);
}

}  // namespace
}  // namespace quilton::engine
