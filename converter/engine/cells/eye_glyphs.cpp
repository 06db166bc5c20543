/*
 * Prepares the tables the eye matcher searches. Each font code becomes its on-pixel mask,
 * identical masks share one shape, and each shape gets its spread under the blur's
 * self-convolution plus three weights built from a pixel term, the spread and a whole-cell term.
 * The glyph set then picks one candidate code per distinct shape, in the set's order. The
 * candidates' masks and weights are laid out with a stride padded to a multiple of 8, noting each
 * candidate that is the inverse of an earlier one.
 */
#include "converter/engine/cells/eye_glyphs.h"

#include <algorithm>
#include <map>
#include <set>

namespace quilton::engine {

namespace {

using Mask = std::array<uint8_t, kScreenPixelsPerCell>;

Mask maskOf(const std::array<uint8_t, 16>& glyph) {
    Mask mask{};
    for (int p = 0; p < kScreenPixelsPerCell; ++p) {
        // Pixel p is in glyph row p / kScreenCellWidth, with the leftmost pixel in the high bit.
        mask[std::size_t(p)] = glyph[std::size_t(p / kScreenCellWidth)] & (0x80 >> (p % kScreenCellWidth)) ? 1 : 0;
    }
    return mask;
}

// K applied to a mask, kept on the cell's rows and the window's columns: one row, then one column at a time.
std::array<double, kSpreadWindowSize> spreadOf(const Mask& mask) {
    const auto& taps = eyeSpreadTaps();
    std::array<double, kSpreadWindowSize> across{}, spread{};
    for (int y = 0; y < kScreenCellHeight; ++y) {
        for (int w = 0; w < kSpreadWindowWidth; ++w) {
            double sum = 0;
            for (int x = 0; x < kScreenCellWidth; ++x) {
                // Window column w stands for cell column w - kSpreadReach, so the window starts
                // left of the cell; taps farther than kSpreadReach add nothing.
                const int offset = w - kSpreadReach - x;
                if (offset < -kSpreadReach || offset > kSpreadReach) continue;
                if (mask[std::size_t(y * kScreenCellWidth + x)]) sum += taps[std::size_t(offset + kSpreadReach)];
            }
            across[std::size_t(y * kSpreadWindowWidth + w)] = sum;
        }
    }
    for (int y = 0; y < kScreenCellHeight; ++y) {
        for (int w = 0; w < kSpreadWindowWidth; ++w) {
            double sum = 0;
            // Only the cell's own rows feed the vertical pass and only they are kept, so spread
            // reaching above or below the cell is dropped.
            for (int from = 0; from < kScreenCellHeight; ++from) {
                const int offset = y - from;
                if (offset < -kSpreadReach || offset > kSpreadReach) continue;
                sum += taps[std::size_t(offset + kSpreadReach)] * across[std::size_t(from * kSpreadWindowWidth + w)];
            }
            spread[std::size_t(y * kSpreadWindowWidth + w)] = sum;
        }
    }
    return spread;
}

// The spread at the cell's own pixel p.
double spreadAt(const std::array<double, kSpreadWindowSize>& spread, int p) {
    return spread[std::size_t(p / kScreenCellWidth * kSpreadWindowWidth + kSpreadReach + p % kScreenCellWidth)];
}

EyeShape shapeOf(const Mask& mask, const std::array<double, kSpreadWindowSize>& spreadOfFull, EyeWeights weights) {
    EyeShape shape;
    shape.mask = mask;
    shape.spread = spreadOf(mask);
    double inside = 0, across = 0, outside = 0, area = 0;
    for (int p = 0; p < kScreenPixelsPerCell; ++p) {
        const double ownSpread = spreadAt(shape.spread, p);
        if (mask[std::size_t(p)]) {
            inside += ownSpread;
            area += 1;
        } else {
            across += ownSpread;
            // The spread is linear, so the full mask's spread minus this mask's is the
            // complement's spread; outside thus sums the complement's spread over the complement.
            outside += spreadAt(spreadOfFull, p) - ownSpread;
        }
    }
    const double rest = kScreenPixelsPerCell - area;
    const double perCell = weights.cell / kScreenPixelsPerCell;
    // Each weight adds a pixel term proportional to the area, the spread sum, and weights.cell per
    // screen pixel times the product of the two areas involved.
    shape.foregroundWeight = weights.pixel * area + inside + perCell * area * area;
    shape.crossWeight = across + perCell * area * rest;
    shape.backgroundWeight = weights.pixel * rest + outside + perCell * rest * rest;
    return shape;
}

}  // namespace

EyeWeights eyeWeightsFor(EyeDetail detail) {
    switch (detail) {
        // Only the pixel weight differs; the cell weight is 1.0 for all three, and a value outside
        // the enum gets default weights.
        case EyeDetail::Low: return EyeWeights{0.3, 1.0};
        case EyeDetail::Mid: return EyeWeights{1.0, 1.0};
        case EyeDetail::High: return EyeWeights{2.0, 1.0};
    }
    return EyeWeights{};
}

EyeGlyphTables buildEyeGlyphTables(GlyphSet set, const Font8x16& font, EyeWeights weights) {
    EyeGlyphTables tables;
    tables.weights = weights;
    Mask full;
    full.fill(1);
    tables.spreadOfFull = spreadOf(full);

    std::map<Mask, int16_t> seen;
    for (int code = 0; code < 256; ++code) {
        const Mask mask = maskOf(font[std::size_t(code)]);
        // The index given is shapes.size() before the push, which matches the new shape's
        // position; a repeated mask returns the earlier index and adds nothing.
        const auto [at, added] = seen.emplace(mask, int16_t(tables.shapes.size()));
        if (added) tables.shapes.push_back(shapeOf(mask, tables.spreadOfFull, weights));
        tables.shapeOfCode[std::size_t(code)] = at->second;
    }

    tables.candidateOfShape.assign(tables.shapes.size(), -1);
    std::vector<int16_t> candidateShapes;
    std::set<Mask> candidateMasks;
    for (uint8_t code : glyphCodes(set)) {
        const int16_t shape = tables.shapeOfCode[code];
        // The first code in the set's order with a given shape becomes the candidate; later codes
        // with the same bitmap are skipped.
        if (tables.candidateOfShape[std::size_t(shape)] >= 0) continue;
        const Mask& mask = tables.shapes[std::size_t(shape)].mask;
        Mask complement;
        for (std::size_t p = 0; p < mask.size(); ++p) complement[p] = uint8_t(1 - mask[p]);
        // Only the later of an inverse pair is recorded, because the check runs before its own
        // mask is inserted.
        if (candidateMasks.count(complement)) tables.complements.push_back(int(candidateShapes.size()));
        candidateMasks.insert(mask);
        tables.candidateOfShape[std::size_t(shape)] = int16_t(candidateShapes.size());
        candidateShapes.push_back(shape);
        tables.character.push_back(code);
    }
    tables.count = int(candidateShapes.size());
    // Rounded up to whole groups of 8: 11 candidates give stride 16, and the padding entries stay
    // zero.
    tables.stride = (tables.count + 7) / 8 * 8;
    const auto stride = std::size_t(tables.stride);
    tables.mask.assign(std::size_t(kScreenPixelsPerCell) * stride, 0.0);
    tables.foregroundWeight.assign(stride, 0.0);
    tables.crossWeight.assign(stride, 0.0);
    tables.backgroundWeight.assign(stride, 0.0);
    for (std::size_t g = 0; g < candidateShapes.size(); ++g) {
        const EyeShape& shape = tables.shapes[std::size_t(candidateShapes[g])];
        // Pixel-major layout: the candidates for one pixel are adjacent, at p x stride + g.
        for (std::size_t p = 0; p < shape.mask.size(); ++p) tables.mask[p * stride + g] = shape.mask[p];
        tables.foregroundWeight[g] = shape.foregroundWeight;
        tables.crossWeight[g] = shape.crossWeight;
        tables.backgroundWeight[g] = shape.backgroundWeight;
    }
    return tables;
}

}  // namespace quilton::engine
