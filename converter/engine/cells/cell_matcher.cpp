// The cell matcher. The 22 region histograms of a cell are counted together:
// each pixel adds its position's template lanes to the sums of its colour.
#include "converter/engine/cells/cell_matcher.h"

#include <bit>

#include "converter/engine/picture/picture_geometry.h"

namespace quilton::engine {

namespace {

constexpr int kColourCount = 16;
// A score of 32 means every cell pixel matches its region's dominant colour; no template can score
// higher.
constexpr int16_t kPerfectScore = kCellWidth * kCellHeight;

using Lanes = TemplateRegions::Lanes;

// The histograms of every template's two regions, for each colour, as lanes.
struct CellHistograms {
    // Indexed by colour. Each byte lane counts one template's pixels of that colour, at most 32,
    // so lanes never carry into one another.
    std::array<Lanes, kColourCount> first{}, second{};
    uint32_t present = 0;  // bit v set when colour v occurs
};

void AddLanes(Lanes& sum, const Lanes& add) {
    // One 64-bit addition adds eight byte lanes at once; this holds only while every lane stays
    // below 256.
    sum[0] += add[0];
    sum[1] += add[1];
}

CellHistograms CountCell(const CellBuffer& cell, const TemplateRegions& regions) {
    CellHistograms counts;
    for (int r = 0; r < kCellHeight; ++r) {
        for (int c = 0; c < kCellWidth; ++c) {
            const int16_t v = cell[r][c];
            if (v < 0 || v >= kColourCount) {
                continue;
            }
            const int position = r * kCellWidth + c;
            AddLanes(counts.first[v], regions.first[position]);
            AddLanes(counts.second[v], regions.second[position]);
            counts.present |= uint32_t(1) << v;
        }
    }
    return counts;
}

// Template k sits in word k / 8 at byte k % 8: for k = 10 this reads bits 16..23 of the second
// word.
int16_t LaneOf(const Lanes& lanes, int k) { return int16_t((lanes[std::size_t(k / 8)] >> ((k % 8) * 8)) & 0xFF); }

struct Dominant {
    int16_t colour = 0;
    int16_t count = 0;
};

// Colours in ascending order, strictly greater: the lowest colour wins among
// equal counts, and an empty region gives colour 0 with count 0.
Dominant DominantColour(const std::array<Lanes, kColourCount>& histogram, uint32_t present, int k) {
    Dominant best;
    // Visits only colours that occur, lowest first; rest & (rest - 1) clears the lowest set bit.
    for (uint32_t rest = present; rest != 0; rest &= rest - 1) {
        const int colour = std::countr_zero(rest);
        const int16_t count = LaneOf(histogram[colour], k);
        if (count > best.count) {
            best = {int16_t(colour), count};
        }
    }
    return best;
}

}  // namespace

TemplateRegions RegionsOf(const CellTemplates& templates) {
    TemplateRegions regions;
    for (int k = 0; k < TemplateCount; ++k) {
        const std::size_t word = std::size_t(k / 8);
        const uint64_t lane = uint64_t(1) << ((k % 8) * 8);
        for (int i = 0; i < kCellWidth * kCellHeight; ++i) {
            const uint8_t m = templates[k].mask[i];
            if (m == kFirstRegion) {
                regions.first[i][word] |= lane;
            } else if (m == kSecondRegion) {
                regions.second[i][word] |= lane;
            }
        }
    }
    return regions;
}

int16_t MatchCell(const CellBuffer& cell, CellTemplates& templates) {
    // Rebuilds the regions on every call; for many cells, the three-argument form with regions
    // taken once does less work.
    return MatchCell(cell, templates, RegionsOf(templates));
}

int16_t MatchCell(const CellBuffer& cell, CellTemplates& templates, const TemplateRegions& regions) {
    const CellHistograms counts = CountCell(cell, regions);
    for (int k = 0; k < TemplateCount; ++k) {
        const Dominant one = DominantColour(counts.first, counts.present, k);
        const Dominant two = DominantColour(counts.second, counts.present, k);
        templates[k].firstColour = one.colour;
        templates[k].secondColour = two.colour;
        // The score is the number of pixels explained by the two dominant colours. A cell with 16
        // top pixels in colour 4 and 16 bottom pixels in colour 1 scores 16 + 16 = 32 on template
        // 0. On template 8 it scores 12 + 16 = 28.
        templates[k].score = int16_t(one.count + two.count);
    }
    // Because best starts at 0, template 0 is returned when every score is 0, as when no pixel is
    // in 0..15.
    int16_t best = 0;
    int16_t choice = 0;
    for (int16_t k = 0; k < TemplateCount; ++k) {
        if (templates[k].score > best) {
            best = templates[k].score;
            choice = k;
            // Every template was scored above, so returning early still leaves all result fields
            // filled.
            if (best == kPerfectScore) {
                return k;
            }
        }
    }
    return choice;
}

void FillCellBuffer(std::span<const uint8_t> screen, int x0, int y0, CellBuffer& cell) {
    for (int r = 0; r < kCellHeight; ++r) {
        for (int c = 0; c < kCellWidth; ++c) {
            // Casting through int8_t sign-extends, so byte 200 becomes -56, which CountCell skips.
            cell[r][c] = int16_t(int8_t(screen[common::pixelOffset(x0 + c, y0 + r)]));
        }
    }
}

}  // namespace quilton::engine
