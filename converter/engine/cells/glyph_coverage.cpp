// Glyph sets and their coverage counts. Codes 0, 7, 8, 9, 10, 13, 26 and 27
// are left out of every set: terminals and viewers act on them instead of
// drawing them (0 shows nothing, 26 ends a DOS text file).
#include "converter/engine/cells/glyph_coverage.h"

#include <algorithm>
#include <map>

namespace quilton::engine {

namespace {

// Every set starts with these codes in this order; shapes with equal counts keep only the first
// code listed, so the order decides which code stands for a shape.
constexpr std::array<uint8_t, 11> kBlockCodes = {32, 219, 223, 220, 221, 222, 176, 177, 178, 254, 22};
constexpr std::array<uint8_t, 8> kActedOn = {0, 7, 8, 9, 10, 13, 26, 27};

using Counts = std::array<int32_t, kCellPixels>;

// For each picture pixel p (column p % 4, row p / 4), counts how many of its 2 x 2 font pixels are
// set, 0..4; e.g. p = 5 reads font rows 2 and 3, bits 0x20 and 0x10.
Counts countsOf(const std::array<uint8_t, 16>& glyph) {
    Counts counts{};
    for (int p = 0; p < kCellPixels; ++p) {
        const int column = p % 4;
        const int row = p / 4;
        for (int dy = 0; dy < 2; ++dy) {
            const uint8_t bits = glyph[std::size_t(row * 2 + dy)];
            for (int dx = 0; dx < 2; ++dx) {
                if (bits & (0x80 >> (column * 2 + dx))) ++counts[std::size_t(p)];
            }
        }
    }
    return counts;
}

}  // namespace

std::vector<uint8_t> glyphCodes(GlyphSet set) {
    std::vector<uint8_t> codes(kBlockCodes.begin(), kBlockCodes.end());
    if (set == GlyphSet::All) {
        // Adds the rest of codes 1..255 in ascending order, skipping acted-on codes and the block
        // codes already listed.
        for (int code = 1; code < 256; ++code) {
            const auto c = uint8_t(code);
            const bool actedOn = std::find(kActedOn.begin(), kActedOn.end(), c) != kActedOn.end();
            const bool listed = std::find(codes.begin(), codes.end(), c) != codes.end();
            if (!actedOn && !listed) codes.push_back(c);
        }
    }
    return codes;
}

GlyphCoverage buildGlyphCoverage(GlyphSet set, const Font8x16& font) {
    std::vector<Counts> kept;
    GlyphCoverage coverage;
    std::map<Counts, int> seen;
    for (uint8_t code : glyphCodes(set)) {
        const Counts counts = countsOf(font[code]);
        // A code whose counts match an earlier kept code's is dropped, since it would cover the
        // cell the same way.
        if (!seen.emplace(counts, int(kept.size())).second) continue;
        kept.push_back(counts);
        coverage.character.push_back(code);
        int32_t area = 0;
        for (int32_t n : counts) area += n;
        coverage.foregroundArea.push_back(area);
    }
    coverage.count = int(kept.size());
    // Rounds up to a multiple of 8, e.g. 13 glyphs give 16; the columns past count stay 0.
    coverage.stride = (coverage.count + 7) / 8 * 8;
    coverage.weights.assign(std::size_t(kCellPixels) * std::size_t(coverage.stride), 0);
    for (int g = 0; g < coverage.count; ++g) {
        for (int p = 0; p < kCellPixels; ++p) {
            // Pixel-major: row p holds every glyph's count for that pixel.
            coverage.weights[std::size_t(p * coverage.stride + g)] = kept[std::size_t(g)][std::size_t(p)];
        }
    }
    return coverage;
}

}  // namespace quilton::engine
