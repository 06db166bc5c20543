// Reduction of a picture to the 16 base colours through the remap table.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "converter/engine/colour/base_colours.h"
#include "converter/engine/colour/reduction.h"

namespace quilton::engine {
namespace {

// The three steps the program runs, on a palette and a picture.
void Reduce(common::Palette& work, std::vector<uint8_t>& pixels) {
    // The remap table is built from the entries as they arrive, so it has to come before
    // SetReducedPalette overwrites them. RemapPixels then only looks each pixel up in that table.
    RemapTable remap{};
    BuildRemapTable(work, remap);
    SetReducedPalette(work);
    RemapPixels(pixels, remap);
}

// Since 7 is odd, i * 7 taken modulo 256 passes through all 256 byte values in every run of 256
// pixels, so each value appears. For example, i = 37 gives 259, which is stored as 3.
std::vector<uint8_t> EveryValueOnce() {
    std::vector<uint8_t> pixels(64000);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7);
    return pixels;
}

// BuildRemapTable does two things: it records the base colour for each entry, and it rewrites the
// entry itself. Entry 1 {21, 21, 42} maps to 8 and its blue drops to 21. Entry 2 {60, 60, 20} maps
// to 14 and becomes red 63, blue 21.
TEST(BuildRemapTable, EntriesBecomeTheirBaseColoursAndTheTableRecordsWhich) {
    common::Palette work{};
    StoreEntry(work, 0, {0, 0, 21});
    StoreEntry(work, 1, {21, 21, 42});
    StoreEntry(work, 2, {60, 60, 20});
    RemapTable remap{};
    BuildRemapTable(work, remap);
    EXPECT_EQ(remap[0], 0);
    EXPECT_EQ(remap[1], 8);
    EXPECT_EQ(remap[2], 14);
    EXPECT_EQ(PaletteEntry(work, 1).blue, 21);
    EXPECT_EQ(PaletteEntry(work, 2).red, 63);
    EXPECT_EQ(PaletteEntry(work, 2).blue, 21);
}

TEST(Reduction, AnyPictureEndsWithBaseColourPixelsAndABlackUpperPalette) {
    common::Palette work{};
    // Every byte gets a value in 0..63, so the entries form an arbitrary palette rather than a set
    // of base colours.
    for (std::size_t i = 0; i < work.size(); ++i) work[i] = uint8_t((i * 37) % 64);
    std::vector<uint8_t> pixels = EveryValueOnce();
    Reduce(work, pixels);

    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t p) { return p <= 15; }));
    for (int e = 0; e < 16; ++e) {
        EXPECT_EQ(PaletteEntry(work, e).red, BaseColours[e].red);
        EXPECT_EQ(PaletteEntry(work, e).green, BaseColours[e].green);
        EXPECT_EQ(PaletteEntry(work, e).blue, BaseColours[e].blue);
    }
    // The palette has three bytes per entry, so bytes from 48 on are entries 16 to 255, which must
    // all end black.
    EXPECT_TRUE(std::all_of(work.begin() + 48, work.end(), [](uint8_t v) { return v == 0; }));
}

TEST(Reduction, APaletteOfBaseColoursKeepsItsLook) {
    // Entry e holds base colour (e * 5 + 3) mod 16, a shuffled order.
    common::Palette work{};
    // Because 5 and 16 share no factor, each run of 16 entries holds all 16 base colours. Entries
    // 0, 1, 2 and 3 hold base colours 3, 8, 13 and 2.
    for (int e = 0; e < 256; ++e) StoreEntry(work, e, BaseColours[(e * 5 + 3) % 16]);
    const common::Palette before = work;
    std::vector<uint8_t> pixels = EveryValueOnce();
    const std::vector<uint8_t> original = pixels;
    Reduce(work, pixels);

    // The loop samples every 97th pixel. A pixel of value v must land on (v * 5 + 3) % 16, the
    // base colour it already showed, so v = 2 becomes 13 and the colour on screen does not change.
    for (std::size_t i = 0; i < pixels.size(); i += 97) {
        EXPECT_EQ(pixels[i], (original[i] * 5 + 3) % 16);
        const Rgb was = PaletteEntry(before, original[i]);
        const Rgb now = PaletteEntry(work, pixels[i]);
        EXPECT_EQ(std::tie(was.red, was.green, was.blue), std::tie(now.red, now.green, now.blue));
    }
}

}  // namespace
}  // namespace quilton::engine
