// The 2 x 2 block filters and the 4 x 4 pixelation. Blocks never overlap
// and each depends on its own four pixels, so the rewrite is done in place.
#include "converter/engine/picture/filters.h"

#include <algorithm>
#include <array>

#include "converter/engine/colour/base_colours.h"
#include "converter/engine/picture/rescale.h"

namespace quilton::engine {

namespace {

// Only pixel values 0..15 are counted; larger values take no part in the frequency count.
constexpr int kColourCount = 16;

// The four pixels of the block at (x, y) in block order.
struct Block {
    // Offsets into the picture bytes, as blockPixels gives them.
    std::array<std::size_t, 4> at;

    Block(int x, int y) : at(blockPixels(x, y)) {}
};

struct ColourSums {
    int16_t red = 0, green = 0, blue = 0;
};

// Each component is summed over the four pixels as the working palette gives their colours.
ColourSums SumColours(std::span<const uint8_t> screen, const Block& block, const common::Palette& work) {
    ColourSums sums;
    for (std::size_t position : block.at) {
        const Rgb colour = PaletteEntry(work, screen[position]);
        sums.red = int16_t(sums.red + colour.red);
        sums.green = int16_t(sums.green + colour.green);
        sums.blue = int16_t(sums.blue + colour.blue);
    }
    return sums;
}

// The division truncates, and averages above 63 are capped: a sum of 250 gives 62, and a sum of
// 260 gives 63.
int16_t ClampedAverage(int16_t sum) { return std::min<int16_t>(int16_t(sum / 4), 63); }

// Any search value other than kBlendToBaseColour looks among the working palette's entries.
uint8_t BlendColour(std::span<const uint8_t> screen, const Block& block, const common::Palette& work, int16_t search) {
    const ColourSums sums = SumColours(screen, block, work);
    const int16_t red = ClampedAverage(sums.red);
    const int16_t green = ClampedAverage(sums.green);
    const int16_t blue = ClampedAverage(sums.blue);
    const int16_t c =
        search == kBlendToBaseColour ? NearestBaseColour(red, green, blue) : NearestPaletteEntry(work, red, green, blue);
    return uint8_t(c);
}

// The strict comparison keeps the first pixel among equal sums. If all four colours sum to 0, best
// stays 0 and the block takes value 0 even when its pixels hold another value.
uint8_t BrightestColour(std::span<const uint8_t> screen, const Block& block, const common::Palette& work) {
    int16_t best = 0;
    uint8_t c = 0;
    for (std::size_t position : block.at) {
        const uint8_t p = screen[position];
        const Rgb colour = PaletteEntry(work, p);
        const int16_t s = int16_t(colour.red + colour.green + colour.blue);
        if (s > best) {
            best = s;
            c = p;
        }
    }
    return c;
}

// Counting upward with a strict comparison keeps the lowest value among equals: pixels 3, 5, 3, 5
// give 3.
uint8_t MostFrequentColour(std::span<const uint8_t> screen, const Block& block, const common::Palette& work) {
    std::array<uint16_t, kColourCount> counts{};
    for (std::size_t position : block.at) {
        const uint8_t p = screen[position];
        if (p < kColourCount) {
            ++counts[p];
        }
    }
    uint16_t best = 0;
    uint8_t c = 0;
    for (uint8_t k = 0; k < kColourCount; ++k) {
        if (counts[k] > best) {
            best = counts[k];
            c = k;
        }
    }
    // Unlike BlendColour, the average here is passed on without the cap at 63.
    if (best == 0) {
        // No value in 0..15: the entry nearest the unclamped average.
        const ColourSums sums = SumColours(screen, block, work);
        c = uint8_t(NearestPaletteEntry(work, int16_t(sums.red / 4), int16_t(sums.green / 4), int16_t(sums.blue / 4)));
    }
    return c;
}

// Paint writes the chosen value into all four pixels of the block.
void Paint(std::span<uint8_t> screen, const Block& block, uint8_t colour) {
    for (std::size_t position : block.at) {
        screen[position] = colour;
    }
}

// Blocks row of blocks by row of blocks from the top, each row from the left.
template <typename ChooseColour>
void ForEachBlock(std::span<uint8_t> screen, ChooseColour choose) {
    // Blocks need two rows, so an odd last row is never touched: with 201 rows, row 200 keeps its
    // pixels. The width of 320 is even, so every column is covered.
    const int rows = pictureRows(screen);
    for (int y = 0; y + 1 < rows; y += 2) {
        for (int x = 0; x < kPictureWidth; x += 2) {
            const Block block(x, y);
            Paint(screen, block, choose(block));
        }
    }
}

}  // namespace

void BlendFilter(std::span<uint8_t> screen, const common::Palette& work, int16_t search) {
    ForEachBlock(screen, [&](const Block& block) { return BlendColour(screen, block, work, search); });
}

// Any mode other than kBrightestMode chooses the most frequent value.
void BlockFilter(std::span<uint8_t> screen, const common::Palette& work, int16_t mode) {
    if (mode == kBrightestMode) {
        ForEachBlock(screen, [&](const Block& block) { return BrightestColour(screen, block, work); });
    } else {
        ForEachBlock(screen, [&](const Block& block) { return MostFrequentColour(screen, block, work); });
    }
}

// With 200 rows the corner is 80 x 50. Shrinking takes factor 0.25, so corner column j reads
// column trunc(j / 0.25) = 4j, the left column of its block. Enlarging takes factor 4, so column j
// reads corner column trunc(j / 4); rows go the same way. The enlargement runs only if the shrink
// succeeded.
bool Pixelate4x4(std::span<uint8_t> screen) {
    const int rows = pictureRows(screen);
    const CornerRect whole{0, 0, kPictureWidth, rows};
    const CornerRect corner{0, 0, kPictureWidth / 4, rows / 4};
    return RescaleRegion(screen, whole, corner) && RescaleRegion(screen, corner, whole);
}

}  // namespace quilton::engine
