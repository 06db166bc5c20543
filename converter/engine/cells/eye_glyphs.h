// The glyphs as the eye matcher weighs them (eye_match.h). A cell drawn as
// glyph mask m (N of its 8 x 16 screen pixels in the foreground) in
// foreground F and background B adds to the objective
//   A |F|^2 + 2 X F.B + C |B|^2 + (terms linear in F and B)
// where, with K the blur's spread (eye_blur.h) between the cell's pixels,
//   A = w_pix N + m'Km + w_cell N^2 / 128
//   X = m'K(1 - m) + w_cell N (128 - N) / 128
//   C = w_pix (128 - N) + (1 - m)'K(1 - m) + w_cell (128 - N)^2 / 128.
// A glyph's spread over its own rows and 8 screen pixels either side is what
// a change of the cell adds to the spread difference the matcher keeps.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "converter/engine/cells/eye_blur.h"
#include "converter/engine/cells/glyph_coverage.h"

namespace quilton::engine {

struct EyeWeights {
    double pixel = 1.0;  // w_pix: each screen pixel's own squared error
    double cell = 1.0;   // w_cell: each cell's mean colour error, times its 128 pixels
};

// How much the matcher holds to each pixel besides the picture's look from a
// distance: Low 0.3, Mid 1, High 2 (w_pix).
enum class EyeDetail { Low, Mid, High };
EyeWeights eyeWeightsFor(EyeDetail detail);

inline constexpr int kScreenCellWidth = 8;
inline constexpr int kScreenCellHeight = 16;
inline constexpr int kSpreadWindowWidth = kScreenCellWidth + 2 * kSpreadReach;
inline constexpr int kSpreadWindowSize = kScreenCellHeight * kSpreadWindowWidth;

// One drawn shape; screen pixel p is row p / 8, column p % 8 of the cell.
struct EyeShape {
    std::array<uint8_t, kScreenPixelsPerCell> mask{};                    // 1 in the foreground
    double foregroundWeight = 0, crossWeight = 0, backgroundWeight = 0;  // A, X, C
    // K m on the cell's own rows, columns -8..15 of the cell (window column 8 is the cell's first).
    std::array<double, kSpreadWindowSize> spread{};
};

struct EyeGlyphTables {
    EyeWeights weights;
    // The distinct shapes of all 256 codes, so that a cell may start as any glyph.
    std::vector<EyeShape> shapes;
    std::array<int16_t, 256> shapeOfCode{};
    std::array<double, kSpreadWindowSize> spreadOfFull{};  // K 1: the spread of a whole cell

    // The candidates: the set's glyphs of distinct shapes, in the order ties are settled.
    int count = 0;
    int stride = 0;                         // count rounded up, the row length of `mask`
    std::vector<uint8_t> character;         // by candidate
    std::vector<int16_t> candidateOfShape;  // by shape: its candidate, or -1
    // mask[p * stride + g]: 1 where candidate g draws screen pixel p in the foreground; 0 past count.
    std::vector<double> mask;
    std::vector<double> foregroundWeight, crossWeight, backgroundWeight;  // by candidate, 0 past count
    // Candidates whose mask is the complement of an earlier one's: in colours
    // f on b they look like the earlier in b on f, which is kept whenever f
    // can be a background.
    std::vector<int> complements;
};

EyeGlyphTables buildEyeGlyphTables(GlyphSet set, const Font8x16& font, EyeWeights weights);

}  // namespace quilton::engine
