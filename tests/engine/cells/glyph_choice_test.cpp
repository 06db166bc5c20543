// Character and attribute for a chosen template and its two colours.
#include <gtest/gtest.h>

#include "converter/engine/cells/glyph_choice.h"

namespace quilton::engine {
namespace {

struct GlyphCase {
    int16_t t;
    int16_t first;
    int16_t second;
    int16_t shadeMode;
    uint8_t character;
    uint8_t attribute;
};

TEST(SelectGlyph, TableOfCases) {
    const GlyphCase cases[] = {
        {0, 0, 0, 1, 32, 0x07},                              // black on black: a space in default colours
        {0, 4, 4, 1, 219, 0x04},                             // one colour: full block
        {0, 1, 14, 1, 220, 0x1E},                            // bright background: exchange
        {9, 15, 0, 1, 220, 0x0F}, {2, 9, 12, 1, 177, 0x49},  // two bright colours, shaded
        {2, 9, 12, 0, 222, 0x49},                            // ... plain: the template's glyph
        {4, 10, 2, 1, 254, 0x2A}, {4, 2, 10, 1, 219, 0x2A},
        {4, 2, 10, 0, 254, 0x2A}, {5, 2, 10, 0, 254, 0x2A},
        {6, 3, 12, 1, 223, 0x3C}, {6, 3, 12, 0, 22, 0x3C},
        {7, 3, 12, 0, 22, 0x3C},  {10, 3, 12, 1, 223, 0x3C},
        {3, 7, 15, 1, 222, 0x7F}, {1, 7, 15, 0, 223, 0x7F},
        {8, 7, 15, 0, 220, 0x7F}, {0, 12, 12, 1, 219, 0x0C},  // shade chosen, then overridden by one colour
        {1, 6, 2, 1, 220, 0x26},                              // two dark colours: as delivered
        {1, 0, 8, 1, 223, 0x08},                              // exchange leaves a black background
    };
    for (const GlyphCase& c : cases) {
        CellTemplates templates{};
        InitCellTemplates(templates);
        CellTemplate chosen = templates[c.t];
        chosen.firstColour = c.first;
        chosen.secondColour = c.second;
        const Glyph glyph = SelectGlyph(c.t, chosen, c.shadeMode);
        EXPECT_EQ(glyph.character, c.character)
            << "t=" << c.t << " (" << c.first << "," << c.second << ") S=" << c.shadeMode;
        EXPECT_EQ(glyph.attribute, c.attribute)
            << "t=" << c.t << " (" << c.first << "," << c.second << ") S=" << c.shadeMode;
    }
}

TEST(SelectGlyph, NeverSetsTheBlinkBit) {
    CellTemplates templates{};
    InitCellTemplates(templates);
    for (int16_t t = 0; t < TemplateCount; ++t) {
        for (int16_t fg = 0; fg < 16; ++fg) {
            for (int16_t bg = 0; bg < 16; ++bg) {
                for (int16_t shade = 0; shade < 2; ++shade) {
                    CellTemplate chosen = templates[t];
                    chosen.firstColour = fg;
                    chosen.secondColour = bg;
                    EXPECT_EQ(SelectGlyph(t, chosen, shade).attribute & 0x80, 0);
                }
            }
        }
    }
}

}  // namespace
}  // namespace quilton::engine
