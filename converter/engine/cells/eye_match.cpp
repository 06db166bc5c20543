// For one cell, with every other cell fixed and D = K (R - S) the spread
// difference on the screen (K: eye_blur.h), the objective's part that depends
// on the cell's patch P (foreground F on mask m, background B elsewhere) is
//   P'(w_pix + K + w_cell 11'/128)P + 2 sum_p P_p . l_p,
//   l_p = -w_pix S_p + (D_p - own_p) - (w_cell / 128) sum_q S_q,
// where own = K P_old is the current patch's own part of D. With Lu the sum of
// l over the mask and Lv over the rest, a choice costs
//   A|F|^2 + 2X F.B + C|B|^2 + 2F.Lu + 2B.Lv     (A, X, C: eye_glyphs.h).
// D is kept only on the screen rows of the cell row being refined: it is
// computed afresh for each row from the cells as they are, and each change of
// a cell adds K (new patch - old patch) to it, which reaches 8 pixels either
// side. Memory stays the same for a picture of any height.
#include "converter/engine/cells/eye_match.h"

#include <algorithm>
#include <limits>

#include "converter/engine/cells/wide_vectors.h"
#include "converter/engine/colour/base_colours.h"
#include "converter/engine/picture/picture_geometry.h"

namespace quilton::engine {

namespace {

constexpr int kColours = 16;
constexpr int kBackgroundsWithoutBright = 8;
constexpr int kChannels = EyeRefiner::kChannels;
constexpr int kAcrossRows = kScreenCellHeight + 2 * kSpreadReach;

struct ColourTable {
    double component[kChannels][kColours];
    double norm[kColours];
    double twiceDot[kColours][kColours];  // 2 F_f . F_b
};

const ColourTable& colourTable() {
    static const ColourTable table = [] {
        ColourTable t{};
        for (int n = 0; n < kColours; ++n) {
            const TextColour8 c = textColourRgb(n);
            t.component[0][n] = c.red;
            t.component[1][n] = c.green;
            t.component[2][n] = c.blue;
        }
        for (int f = 0; f < kColours; ++f) {
            for (int b = 0; b < kColours; ++b) {
                double dot = 0;
                for (int ch = 0; ch < kChannels; ++ch) dot += t.component[ch][f] * t.component[ch][b];
                t.twiceDot[f][b] = 2 * dot;
            }
            t.norm[f] = t.twiceDot[f][f] / 2;
        }
        return t;
    }();
    return table;
}

const uint8_t& planeAt(const std::vector<uint8_t>& plane, const FullColourPicture& picture, int x, int y) {
    return plane[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
}

// out[x] += sum_t taps[t] in[x + t], for a row padded by the spread's reach on each side; the taps are
// symmetric, so each multiplies a pair.
QUIL_WIDE_VECTORS
void spreadAlongRow(const double* __restrict in, double* __restrict out, int width) {
    const auto& taps = eyeSpreadTaps();
    for (int t = 0; t < kSpreadReach; ++t) {
        const double tap = taps[std::size_t(t)];
        const double* __restrict left = in + t;
        const double* __restrict right = in + kSpreadTaps - 1 - t;
        for (int x = 0; x < width; ++x) out[x] += tap * (left[x] + right[x]);
    }
    const double middle = taps[kSpreadReach];
    for (int x = 0; x < width; ++x) out[x] += middle * in[x + kSpreadReach];
}

// out[x] += tap * in[x]
QUIL_WIDE_VECTORS
void addScaled(const double* __restrict in, double tap, double* __restrict out, int width) {
    for (int x = 0; x < width; ++x) out[x] += tap * in[x];
}

// sums[ch * stride + g] = sum_p mask[p * stride + g] linear[ch * 128 + p]
QUIL_WIDE_VECTORS
void maskedSums(const double* __restrict mask, std::size_t stride, const double* __restrict linear,
                double* __restrict sums) {
    double* __restrict red = sums;
    double* __restrict green = sums + stride;
    double* __restrict blue = sums + 2 * stride;
    for (std::size_t g = 0; g < stride; ++g) red[g] = green[g] = blue[g] = 0;
    for (int p = 0; p < kScreenPixelsPerCell; ++p) {
        const double* __restrict m = mask + std::size_t(p) * stride;
        const double r = linear[p], gr = linear[kScreenPixelsPerCell + p], b = linear[2 * kScreenPixelsPerCell + p];
        for (std::size_t g = 0; g < stride; ++g) {
            red[g] += m[g] * r;
            green[g] += m[g] * gr;
            blue[g] += m[g] * b;
        }
    }
}

// costs[c * stride + g] = weight[g] |F_c|^2 + 2 F_c . L_g for the colours c < colours,
// with L_g = total - sums_g when `rest`, else sums_g.
QUIL_WIDE_VECTORS
void colourCosts(const ColourTable& table, int colours, const double* __restrict weight, const double* __restrict sums,
                 const double* total, bool rest, std::size_t stride, double* __restrict costs) {
    const double* __restrict red = sums;
    const double* __restrict green = sums + stride;
    const double* __restrict blue = sums + 2 * stride;
    const double sign = rest ? -1.0 : 1.0;
    const double baseRed = rest ? total[0] : 0, baseGreen = rest ? total[1] : 0, baseBlue = rest ? total[2] : 0;
    for (int c = 0; c < colours; ++c) {
        const double r = 2 * table.component[0][c], gr = 2 * table.component[1][c], b = 2 * table.component[2][c];
        const double norm = table.norm[c];
        double* __restrict out = costs + std::size_t(c) * stride;
        for (std::size_t g = 0; g < stride; ++g) {
            out[g] = weight[g] * norm + (r * (baseRed + sign * red[g]) + gr * (baseGreen + sign * green[g]) +
                                         b * (baseBlue + sign * blue[g]));
        }
    }
}

// One pair's cost for glyph g, written once so that the scan and the current choice agree to the bit.
inline double pairCost(double foregroundCost, double backgroundCost, double cross, double twiceDot) {
    return foregroundCost + backgroundCost + cross * twiceDot;
}

// For each glyph the least pair, foregrounds then backgrounds ascending, strictly less: the lowest wins a tie.
// A pair of one colour is left out: it looks like a space or a full block, which are kept for it.
QUIL_WIDE_VECTORS
void leastPairs(const ColourTable& table, int backgrounds, const double* __restrict foregroundCosts,
                const double* __restrict backgroundCosts, const double* __restrict cross, std::size_t stride,
                double* __restrict best, int32_t* __restrict chosen) {
    for (std::size_t g = 0; g < stride; ++g) {
        best[g] = std::numeric_limits<double>::infinity();
        chosen[g] = 0;
    }
    for (int f = 0; f < kColours; ++f) {
        const double* __restrict fc = foregroundCosts + std::size_t(f) * stride;
        for (int b = 0; b < backgrounds; ++b) {
            if (b == f) continue;
            const double* __restrict bc = backgroundCosts + std::size_t(b) * stride;
            const double twiceDot = table.twiceDot[f][b];
            const int32_t pair = f * kColours + b;
            for (std::size_t g = 0; g < stride; ++g) {
                const double cost = pairCost(fc[g], bc[g], cross[g], twiceDot);
                const bool less = cost < best[g];
                best[g] = less ? cost : best[g];
                chosen[g] = less ? pair : chosen[g];
            }
        }
    }
}

}  // namespace

EyeRefiner::EyeRefiner(const FullColourPicture& picture, const EyeGlyphTables& tables, bool brightBackgrounds,
                       std::vector<Glyph> cells)
    : picture_(picture),
      tables_(tables),
      backgrounds_(brightBackgrounds ? kColours : kBackgroundsWithoutBright),
      cells_(std::move(cells)),
      columns_(picture.width / kCellWidth),
      rows_(picture.height / kCellHeight),
      screenWidth_(columns_ * kScreenCellWidth),
      screenHeight_(rows_ * kScreenCellHeight) {
    const auto width = std::size_t(screenWidth_);
    const auto stride = std::size_t(tables.stride);
    band_.resize(kChannels * kScreenCellHeight * width);
    across_.resize(kChannels * kAcrossRows * width);
    padded_.resize(kChannels * (width + 2 * kSpreadReach));
    linear_.resize(kChannels * kScreenPixelsPerCell);
    foregroundSums_.resize(kChannels * stride);
    foregroundCosts_.resize(kColours * stride);
    backgroundCosts_.resize(kColours * stride);
    pairCost_.resize(stride);
    pair_.resize(stride);
}

// Blurs R - S along the rows that reach the band, then down the columns into it.
void EyeRefiner::computeBand(int row) {
    const ColourTable& colours = colourTable();
    const auto& taps = eyeSpreadTaps();
    const auto width = std::size_t(screenWidth_);
    const int bandTop = row * kScreenCellHeight;
    const int top = bandTop - kSpreadReach;
    const int first = std::max(0, top);
    const int last = std::min(screenHeight_, bandTop + kScreenCellHeight + kSpreadReach);
    const std::vector<uint8_t>* planes[kChannels] = {&picture_.red, &picture_.green, &picture_.blue};
    const std::size_t paddedWidth = width + 2 * kSpreadReach;
    for (int y = first; y < last; ++y) {
        const Glyph* cellRow = &cells_[std::size_t(y / kScreenCellHeight) * std::size_t(columns_)];
        const int maskRow = y % kScreenCellHeight * kScreenCellWidth;
        for (int column = 0; column < columns_; ++column) {
            const Glyph cell = cellRow[column];
            const uint8_t* mask =
                &tables_.shapes[std::size_t(tables_.shapeOfCode[cell.character])].mask[std::size_t(maskRow)];
            const int foreground = foregroundOf(cell.attribute), background = backgroundOf(cell.attribute);
            for (int ch = 0; ch < kChannels; ++ch) {
                double* differences = &padded_[std::size_t(ch) * paddedWidth + kSpreadReach];
                const uint8_t* source = &planeAt(*planes[ch], picture_, column * kCellWidth, y / 2);
                for (int x = 0; x < kScreenCellWidth; ++x) {
                    const int colour = mask[x] ? foreground : background;
                    differences[column * kScreenCellWidth + x] = colours.component[ch][colour] - source[x / 2];
                }
            }
        }
        for (int ch = 0; ch < kChannels; ++ch) {
            double* out = &across_[(std::size_t(ch) * kAcrossRows + std::size_t(y - top)) * width];
            std::fill(out, out + width, 0.0);
            spreadAlongRow(&padded_[std::size_t(ch) * paddedWidth], out, screenWidth_);
        }
    }
    for (int ch = 0; ch < kChannels; ++ch) {
        for (int y = 0; y < kScreenCellHeight; ++y) {
            double* out = &band_[(std::size_t(ch) * kScreenCellHeight + std::size_t(y)) * width];
            std::fill(out, out + width, 0.0);
            for (int t = 0; t < kSpreadTaps; ++t) {
                const int from = bandTop + y + t - kSpreadReach;
                if (from < first || from >= last) continue;
                const double* in = &across_[(std::size_t(ch) * kAcrossRows + std::size_t(from - top)) * width];
                addScaled(in, taps[std::size_t(t)], out, screenWidth_);
            }
        }
    }
    bandRow_ = row;
}

bool EyeRefiner::refineCell(int column, int row) {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return false;
    if (bandRow_ != row) computeBand(row);
    Glyph& cell = cells_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
    const int16_t oldShape = tables_.shapeOfCode[cell.character];
    const int foreground0 = foregroundOf(cell.attribute), background0 = backgroundOf(cell.attribute);
    const EyeShape& before = tables_.shapes[std::size_t(oldShape)];

    std::array<double, kChannels> total{};
    linearTerms(column, row, before, foreground0, background0, total);
    const int best = leastCandidate(total);

    // The current choice costs the same to the bit when it is a candidate; otherwise (or when another
    // candidate stands for it) it gives way.
    const ColourTable& colours = colourTable();
    const auto stride = std::size_t(tables_.stride);
    double current = std::numeric_limits<double>::infinity();
    const int16_t oldCandidate = tables_.candidateOfShape[std::size_t(oldShape)];
    if (oldCandidate >= 0 && background0 < backgrounds_) {
        const auto g = std::size_t(oldCandidate);
        current = pairCost(foregroundCosts_[std::size_t(foreground0) * stride + g],
                           backgroundCosts_[std::size_t(background0) * stride + g], tables_.crossWeight[g],
                           colours.twiceDot[foreground0][background0]);
    }
    if (!(pairCost_[std::size_t(best)] < current)) return false;

    const int foreground1 = pair_[std::size_t(best)] / kColours, background1 = pair_[std::size_t(best)] % kColours;
    const uint8_t character = tables_.character[std::size_t(best)];
    spreadChange(column, before, foreground0, background0, tables_.shapes[std::size_t(tables_.shapeOfCode[character])],
                 foreground1, background1);
    cell = Glyph{character, textAttribute(foreground1, background1)};
    return true;
}

// l_p, channel by channel, and their sums over the cell.
void EyeRefiner::linearTerms(int column, int row, const EyeShape& shape, int foreground, int background,
                             std::array<double, kChannels>& total) {
    const ColourTable& colours = colourTable();
    const EyeWeights weights = tables_.weights;
    const auto width = std::size_t(screenWidth_);
    const std::vector<uint8_t>* planes[kChannels] = {&picture_.red, &picture_.green, &picture_.blue};
    for (int ch = 0; ch < kChannels; ++ch) {
        double sourceSum = 0;
        for (int y = 0; y < kCellHeight; ++y) {
            for (int x = 0; x < kCellWidth; ++x) {
                sourceSum +=
                    planeAt(*planes[ch], picture_, column * kCellWidth + x, row * kCellHeight + y);
            }
        }
        const double cellTerm = weights.cell / kScreenPixelsPerCell * (4 * sourceSum);
        const double ownForeground = colours.component[ch][foreground] - colours.component[ch][background];
        const double ownBackground = colours.component[ch][background];
        double* l = &linear_[std::size_t(ch) * kScreenPixelsPerCell];
        for (int p = 0; p < kScreenPixelsPerCell; ++p) {
            const int y = p / kScreenCellWidth, x = p % kScreenCellWidth;
            const auto at = std::size_t(y * kSpreadWindowWidth + kSpreadReach + x);
            const double own = ownForeground * shape.spread[at] + ownBackground * tables_.spreadOfFull[at];
            const double source =
                planeAt(*planes[ch], picture_, (column * kScreenCellWidth + x) / 2, (row * kScreenCellHeight + y) / 2);
            const double spreadDifference = band_[(std::size_t(ch) * kScreenCellHeight + std::size_t(y)) * width +
                                                  std::size_t(column * kScreenCellWidth + x)];
            l[p] = -weights.pixel * source + (spreadDifference - own) - cellTerm;
            total[std::size_t(ch)] += l[p];
        }
    }
}

// Every candidate's least pair, then the least candidate; the costs stay in the work space.
int EyeRefiner::leastCandidate(const std::array<double, kChannels>& total) {
    const ColourTable& colours = colourTable();
    const auto stride = std::size_t(tables_.stride);
    maskedSums(tables_.mask.data(), stride, linear_.data(), foregroundSums_.data());
    colourCosts(colours, kColours, tables_.foregroundWeight.data(), foregroundSums_.data(), total.data(), false, stride,
                foregroundCosts_.data());
    colourCosts(colours, backgrounds_, tables_.backgroundWeight.data(), foregroundSums_.data(), total.data(), true,
                stride, backgroundCosts_.data());
    for (int g : tables_.complements) {
        for (int f = 0; f < backgrounds_; ++f) {
            foregroundCosts_[std::size_t(f) * stride + std::size_t(g)] = std::numeric_limits<double>::infinity();
        }
    }
    leastPairs(colours, backgrounds_, foregroundCosts_.data(), backgroundCosts_.data(), tables_.crossWeight.data(),
               stride, pairCost_.data(), pair_.data());
    int best = 0;
    for (int g = 1; g < tables_.count; ++g) {
        if (pairCost_[std::size_t(g)] < pairCost_[std::size_t(best)]) best = g;
    }
    return best;
}

// D += K (new patch - old patch) on the band's rows.
void EyeRefiner::spreadChange(int column, const EyeShape& before, int foreground0, int background0,
                              const EyeShape& after, int foreground1, int background1) {
    const ColourTable& colours = colourTable();
    const auto width = std::size_t(screenWidth_);
    const int left = column * kScreenCellWidth - kSpreadReach;
    const int from = std::max(0, -left), to = std::min(kSpreadWindowWidth, screenWidth_ - left);
    for (int ch = 0; ch < kChannels; ++ch) {
        const double* c = colours.component[ch];
        const double newForeground = c[foreground1] - c[background1];
        const double backgroundChange = c[background1] - c[background0];
        const double oldForeground = c[foreground0] - c[background0];
        for (int y = 0; y < kScreenCellHeight; ++y) {
            double* out = &band_[(std::size_t(ch) * kScreenCellHeight + std::size_t(y)) * width];
            const std::size_t window = std::size_t(y * kSpreadWindowWidth);
            for (int w = from; w < to; ++w) {
                const std::size_t at = window + std::size_t(w);
                out[left + w] += newForeground * after.spread[at] + backgroundChange * tables_.spreadOfFull[at] -
                                 oldForeground * before.spread[at];
            }
        }
    }
}

int EyeRefiner::refinePass(int columns) {
    int changed = 0;
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < std::min(columns, columns_); ++column) changed += refineCell(column, row) ? 1 : 0;
    }
    return changed;
}

std::vector<Glyph> matchEyeCells(const FullColourPicture& picture, const EyeGlyphTables& tables, bool brightBackgrounds,
                                 std::vector<Glyph> start, int passes, int columns) {
    EyeRefiner refiner(picture, tables, brightBackgrounds, std::move(start));
    for (int pass = 0; pass < passes; ++pass) {
        if (refiner.refinePass(columns) == 0) break;
    }
    return refiner.cells();
}

}  // namespace quilton::engine
