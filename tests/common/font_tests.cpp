/*
 * Checks the built-in code page 437 fonts: every code the system draws has a glyph that is not
 * blank in both the 8x8 and the 8x16 font, codes 0 and 32 are blank in the 8x8 font, and the block
 * characters 219 to 223 have their exact row patterns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/font_cp437.h"

namespace common {
namespace {

template <std::size_t Rows>
bool blank(const std::array<uint8_t, Rows>& glyph) {
    return std::ranges::all_of(glyph, [](uint8_t row) { return row == 0; });
}

// Besides four single codes, the list covers printable ASCII from 33 to 126 and the box and block
// range from 179 to 223.
std::vector<int> codesTheSystemDraws() {
    std::vector<int> codes = {22, 177, 251, 254};
    for (int c = 33; c <= 126; ++c) codes.push_back(c);
    for (int c = 179; c <= 223; ++c) codes.push_back(c);
    return codes;
}

TEST(Fonts, EveryCodeTheSystemDrawsHasAGlyphInBothSizes) {
    for (int code : codesTheSystemDraws()) {
        EXPECT_FALSE(blank(kFont8x8[std::size_t(code)])) << "8x8 code " << code;
        EXPECT_FALSE(blank(kFont8x16[std::size_t(code)])) << "8x16 code " << code;
    }
    EXPECT_TRUE(blank(kFont8x8[0]));
    EXPECT_TRUE(blank(kFont8x8[32]));
}

TEST(Fonts, BlockCharactersHaveTheirCodePage437Shapes) {
    for (std::size_t row = 0; row < 8; ++row) {
        EXPECT_EQ(kFont8x8[219][row], 0xFF);
        // In the half blocks, half the rows are full: rows 4 to 7 of 8 here, and rows 8 to 15 of
        // 16 in the tall font.
        EXPECT_EQ(kFont8x8[220][row], row >= 4 ? 0xFF : 0x00);
        EXPECT_EQ(kFont8x8[223][row], row < 4 ? 0xFF : 0x00);
        EXPECT_EQ(kFont8x8[221][row], 0xF0);
        EXPECT_EQ(kFont8x8[222][row], 0x0F);
    }
    for (std::size_t row = 0; row < 16; ++row) {
        EXPECT_EQ(kFont8x16[220][row], row >= 8 ? 0xFF : 0x00);
        EXPECT_EQ(kFont8x16[223][row], row < 8 ? 0xFF : 0x00);
    }
}

}  // namespace
}  // namespace common
