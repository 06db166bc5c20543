// The steps on a picture without a screen, and the full-colour copy the best
// match compares with kept in step with the reduced picture.
#include <gtest/gtest.h>

#include <random>

#include "converter/engine/colour/base_colours.h"
#include "converter/engine/colour/palette_choices.h"
#include "converter/engine/conversion/full_colour.h"
#include "converter/engine/conversion/pipeline.h"
#include "converter/engine/picture/filters.h"
#include "converter/engine/picture/rescale.h"

namespace quilton::engine {
namespace {

// The seed is fixed, so each call gives the same picture, 320 pixels wide by `rows` high. Palette
// bytes are kept to 0..63.
common::IndexedPicture Noise(int rows) {
    common::IndexedPicture source;
    source.height = rows;
    std::mt19937 random(11);
    source.pixels.resize(std::size_t(320 * rows));
    for (uint8_t& p : source.pixels) p = uint8_t(random());
    for (uint8_t& c : source.palette) c = uint8_t(random() % 64);
    return source;
}

// Two pictures count as the same only when their sizes match and all three channel vectors match
// byte for byte.
bool SamePicture(const FullColourPicture& a, const FullColourPicture& b) {
    return a.width == b.width && a.height == b.height && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST(RunSteps, RescalesMoveTheFullColourPixelsAsTheyMoveTheReducedOnes) {
    // Both a 200-row picture and a taller 448-row one go through the same steps.
    for (int rows : {200, 448}) {
        SCOPED_TRACE(rows);
        const common::IndexedPicture source = Noise(rows);
        const std::vector<Step> steps = {ZoomStep{3, {50, 40}}, RescaleStep{{10, 20, 100, 90}, {0, 100, 319, 199}},
                                         PixelateStep{}};
        const StagedPicture staged = runSteps(source, steps, true);

        // The expected result applies the same three functions, in the same order, to the indexed
        // pixels, and then colours them with the preview palette choices. The full-colour copy
        // that runSteps keeps must equal that colouring of the moved indices.
        std::vector<uint8_t> moved = source.pixels;
        ASSERT_TRUE(ZoomPicture(moved, 3, {50, 40}));
        ASSERT_TRUE(RescaleRegion(moved, {10, 20, 100, 90}, {0, 100, 319, 199}));
        ASSERT_TRUE(Pixelate4x4(moved));
        PaletteChoices choices;
        StartPaletteChoices(choices, source.palette);
        ASSERT_TRUE(staged.fullColour);
        EXPECT_TRUE(SamePicture(*staged.fullColour, fullColourOf(moved, choices.PreviewSource)));
        EXPECT_EQ(staged.reduced.size(), moved.size());
    }
}

TEST(RunSteps, PaintAndBlockFiltersGiveTheFullColourOfWhatTheyChose) {
    const common::IndexedPicture source = Noise(200);
    const StagedPicture plain = runSteps(source, {}, true);
    // The median runs first. The box then paints colour 3 over the area {10, 10, 20, 20}.
    const StagedPicture staged = runSteps(source, std::vector<Step>{MedianStep{}, BoxStep{3, {10, 10, 20, 20}}}, true);
    const FullColourPicture& before = *plain.fullColour;
    const FullColourPicture& after = *staged.fullColour;
    const TextColour8 cyan = textColourRgb(3);
    // Stepping by 2 visits the top-left pixel of each 2 x 2 block. `block` lists that block's four
    // pixels in row-major order.
    for (int y = 0; y < 200; y += 2) {
        for (int x = 0; x < 320; x += 2) {
            const std::size_t top = std::size_t(y * 320 + x);
            const std::size_t block[4] = {top, top + 1, top + 320, top + 321};
            // Blocks whose top-left corner lies inside 10..20 on both axes are covered by the box,
            // so they must hold index 3 and the full colour of text colour 3.
            if (x >= 10 && x <= 20 && y >= 10 && y <= 20) {
                EXPECT_EQ(after.red[top], cyan.red);
                EXPECT_EQ(after.blue[top], cyan.blue);
                EXPECT_EQ(staged.reduced[top], 3);
                continue;
            }
            // A median block shows the colour of one of its own pixels.
            bool found = false;
            for (std::size_t at : block) {
                // Any other block must match one of its own four pixels from the unfiltered run,
                // in all three channels and in the reduced index together.
                found = found || (before.red[at] == after.red[top] && before.green[at] == after.green[top] &&
                                  before.blue[at] == after.blue[top] && plain.reduced[at] == staged.reduced[top]);
            }
            ASSERT_TRUE(found) << x << "," << y;
        }
    }
}

TEST(RunSteps, LevelGainsReachTheFullColourPicture) {
    const common::IndexedPicture source = Noise(200);
    // Offsets of -20 on red and blue must leave those channels at zero in every pixel. Green,
    // given no offset, must not be all zero.
    const StagedPicture dark = runSteps(source, std::vector<Step>{LevelStep{{-20, 0, -20}}}, true);
    for (std::size_t i = 0; i < dark.fullColour->red.size(); ++i) {
        ASSERT_EQ(dark.fullColour->red[i], 0);
        ASSERT_EQ(dark.fullColour->blue[i], 0);
    }
    EXPECT_NE(dark.fullColour->green, std::vector<uint8_t>(64000, 0));
}

}  // namespace
}  // namespace quilton::engine
