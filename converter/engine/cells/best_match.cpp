// For a glyph with foreground weights n_p (0..4 screen pixels of picture
// pixel p), foreground F and background B, the error of a cell is
//   sum_p n_p |C_p - F|^2 + (4 - n_p) |C_p - B|^2
//   = 4 sum_p |C_p|^2 + (A |F|^2 - 2 F . S) + ((128 - A) |B|^2 - 2 B . (4 sum_p C_p - S))
// with S = sum_p n_p C_p and A = sum_p n_p. The first term is the same for
// every choice, so per glyph only S is needed, and F and B are found apart.
#include "converter/engine/cells/best_match.h"

#include <array>
#include <limits>

#include "converter/engine/cells/wide_vectors.h"
#include "converter/engine/colour/base_colours.h"

namespace quilton::engine {

namespace {

constexpr int kColours = 16;
constexpr int kBackgroundsWithoutBright = 8;

struct ColourTable {
    std::array<int32_t, kColours> red{}, green{}, blue{}, norm{};
};

ColourTable makeColourTable() {
    ColourTable table;
    for (int n = 0; n < kColours; ++n) {
        const TextColour8 c = textColourRgb(n);
        table.red[n] = c.red;
        table.green[n] = c.green;
        table.blue[n] = c.blue;
        table.norm[n] = c.red * c.red + c.green * c.green + c.blue * c.blue;
    }
    return table;
}

// The cell's 32 pixels and their totals.
struct CellColours {
    std::array<int32_t, kCellPixels> red{}, green{}, blue{};
    int32_t sumRed = 0, sumGreen = 0, sumBlue = 0;
};

CellColours readCell(const FullColourPicture& picture, int column, int row) {
    CellColours cell;
    for (int p = 0; p < kCellPixels; ++p) {
        const std::size_t at =
            std::size_t(row * 8 + p / 4) * std::size_t(picture.width) + std::size_t(column * 4 + p % 4);
        cell.red[p] = picture.red[at];
        cell.green[p] = picture.green[at];
        cell.blue[p] = picture.blue[at];
        cell.sumRed += cell.red[p];
        cell.sumGreen += cell.green[p];
        cell.sumBlue += cell.blue[p];
    }
    return cell;
}

// For each glyph, the screen pixels of one colour and their summed colour.
struct GlyphSums {
    std::vector<int32_t> area, red, green, blue;

    void resize(std::size_t n) {
        area.assign(n, 0);
        red.assign(n, 0);
        green.assign(n, 0);
        blue.assign(n, 0);
    }
};

// For each glyph, the least A |C|^2 - 2 C . S over the colours tried and the colour giving it.
struct GlyphChoice {
    std::vector<int32_t> value, colour;
};

// Colours in ascending order, strictly less: the lowest colour wins a tie.
// Written as selects over plain arrays so that it runs on vectors.
QUIL_WIDE_VECTORS
void chooseColours(const ColourTable& table, int colours, const GlyphSums& sums, GlyphChoice& choice) {
    const std::size_t n = sums.area.size();
    choice.value.assign(n, std::numeric_limits<int32_t>::max());
    choice.colour.assign(n, 0);
    const int32_t* __restrict area = sums.area.data();
    const int32_t* __restrict red = sums.red.data();
    const int32_t* __restrict green = sums.green.data();
    const int32_t* __restrict blue = sums.blue.data();
    int32_t* __restrict best = choice.value.data();
    int32_t* __restrict chosen = choice.colour.data();
    for (int c = 0; c < colours; ++c) {
        const int32_t r = 2 * table.red[c], g = 2 * table.green[c], b = 2 * table.blue[c], norm = table.norm[c];
        for (std::size_t k = 0; k < n; ++k) {
            const int32_t value = area[k] * norm - (r * red[k] + g * green[k] + b * blue[k]);
            const bool less = value < best[k];
            best[k] = less ? value : best[k];
            chosen[k] = less ? c : chosen[k];
        }
    }
}

// The summed colour each glyph's foreground covers, weights[p][g] times pixel p.
QUIL_WIDE_VECTORS
void foregroundSums(const GlyphCoverage& coverage, const CellColours& cell, GlyphSums& sums) {
    const std::size_t stride = std::size_t(coverage.stride);
    int32_t* __restrict sr = sums.red.data();
    int32_t* __restrict sg = sums.green.data();
    int32_t* __restrict sb = sums.blue.data();
    for (std::size_t g = 0; g < stride; ++g) sr[g] = sg[g] = sb[g] = 0;
    for (int p = 0; p < kCellPixels; ++p) {
        const int32_t* __restrict w = coverage.weights.data() + std::size_t(p) * stride;
        const int32_t r = cell.red[p], gr = cell.green[p], b = cell.blue[p];
        for (std::size_t g = 0; g < stride; ++g) {
            sr[g] += w[g] * r;
            sg[g] += w[g] * gr;
            sb[g] += w[g] * b;
        }
    }
}

// Per-glyph work space, reused from cell to cell.
class CellSearch {
public:
    CellSearch(const GlyphCoverage& coverage, int backgrounds)
        : coverage_(coverage), backgrounds_(backgrounds), table_(makeColourTable()) {
        foreground_.resize(std::size_t(coverage.stride));
        background_.resize(std::size_t(coverage.stride));
        for (int g = 0; g < coverage.count; ++g)
            foreground_.area[std::size_t(g)] = coverage.foregroundArea[std::size_t(g)];
        for (std::size_t g = 0; g < background_.area.size(); ++g) {
            background_.area[g] = kScreenPixelsPerCell - foreground_.area[g];
        }
    }

    Glyph match(const CellColours& cell) {
        weightedSums(cell);
        chooseColours(table_, kColours, foreground_, foregroundChoice_);
        chooseColours(table_, backgrounds_, background_, backgroundChoice_);
        int best = 0;
        int64_t bestError = std::numeric_limits<int64_t>::max();
        for (int g = 0; g < coverage_.count; ++g) {
            const int64_t error =
                int64_t(foregroundChoice_.value[std::size_t(g)]) + backgroundChoice_.value[std::size_t(g)];
            if (error < bestError) {
                bestError = error;
                best = g;
            }
        }
        const auto g = std::size_t(best);
        return Glyph{coverage_.character[g], textAttribute(foregroundChoice_.colour[g], backgroundChoice_.colour[g])};
    }

private:
    // Foreground sums from the glyph weights; the background has the rest of each pixel's four.
    void weightedSums(const CellColours& cell) {
        foregroundSums(coverage_, cell, foreground_);
        const int32_t totalRed = 4 * cell.sumRed, totalGreen = 4 * cell.sumGreen, totalBlue = 4 * cell.sumBlue;
        for (std::size_t g = 0; g < background_.red.size(); ++g) {
            background_.red[g] = totalRed - foreground_.red[g];
            background_.green[g] = totalGreen - foreground_.green[g];
            background_.blue[g] = totalBlue - foreground_.blue[g];
        }
    }

    const GlyphCoverage& coverage_;
    int backgrounds_;
    ColourTable table_;
    GlyphSums foreground_, background_;
    GlyphChoice foregroundChoice_, backgroundChoice_;
};

}  // namespace

std::vector<Glyph> matchBestCells(const FullColourPicture& picture, const GlyphCoverage& coverage,
                                  bool brightBackgrounds) {
    CellSearch search(coverage, brightBackgrounds ? kColours : kBackgroundsWithoutBright);
    const int columns = picture.width / 4;
    const int rows = picture.height / 8;
    std::vector<Glyph> glyphs;
    glyphs.reserve(std::size_t(columns) * std::size_t(rows));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) glyphs.push_back(search.match(readCell(picture, column, row)));
    }
    return glyphs;
}

int64_t cellError(const FullColourPicture& picture, int column, int row, Glyph glyph, const Font8x16& font) {
    const TextColour8 fg = textColourRgb(foregroundOf(glyph.attribute));
    const TextColour8 bg = textColourRgb(backgroundOf(glyph.attribute));
    int64_t error = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool on = font[glyph.character][std::size_t(y)] & (0x80 >> x);
            const TextColour8 shown = on ? fg : bg;
            const std::size_t at =
                std::size_t(row * 8 + y / 2) * std::size_t(picture.width) + std::size_t(column * 4 + x / 2);
            const int64_t dr = picture.red[at] - shown.red;
            const int64_t dg = picture.green[at] - shown.green;
            const int64_t db = picture.blue[at] - shown.blue;
            error += dr * dr + dg * dg + db * db;
        }
    }
    return error;
}

}  // namespace quilton::engine
