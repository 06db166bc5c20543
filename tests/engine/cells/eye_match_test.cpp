// The eye matcher against a direct computation of its objective on small
// pictures: the screen drawn glyph by glyph, its difference from the picture
// doubled, blurred over the whole plane, plus the pixel and cell-mean terms.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "converter/engine/cells/best_match.h"
#include "converter/engine/cells/eye_match.h"
#include "converter/engine/cells/text_font.h"
#include "converter/engine/colour/base_colours.h"
#include "tests/support/cell_pictures.h"

namespace quilton::engine {
namespace {

// The blur reaches 4 pixels to each side, giving 9 taps.
constexpr int kReach = 4;

// The screen's colour at screen pixel (x, y).
TextColour8 ShownAt(const std::vector<Glyph>& cells, int columns, int x, int y) {
    // Screen cells are 8 by 16 pixels, numbered row by row with columns cells per row.
    const Glyph cell = cells[std::size_t(y / 16 * columns + x / 8)];
    // Row y % 16 of the glyph's bitmap is read, and its high bit is the leftmost pixel: x % 8 == 0
    // tests bit 0x80.
    const bool on = textFont()[cell.character][std::size_t(y % 16)] & (0x80 >> (x % 8));
    return textColourRgb(on ? foregroundOf(cell.attribute) : backgroundOf(cell.attribute));
}

// Each picture pixel covers 2 by 2 screen pixels, so each cell spans 4 picture columns and 8
// picture rows. The sum is pixel weight times squared differences, plus the squared blurred
// difference, plus cell weight times each cell's squared channel sum over 128.
double Objective(const FullColourPicture& picture, const std::vector<Glyph>& cells, EyeWeights weights) {
    const int columns = picture.width / 4, width = picture.width * 2, height = picture.height * 2;
    double taps[2 * kReach + 1], tapSum = 0;
    // The taps follow a Gaussian with unit spread, exp(-i*i/2), and are then scaled to sum to 1.
    for (int i = -kReach; i <= kReach; ++i) tapSum += taps[i + kReach] = std::exp(-0.5 * i * i);
    for (double& tap : taps) tap /= tapSum;

    // The difference with a border of zeros as wide as the blur reaches, so that its blur is whole.
    const int paddedWidth = width + 2 * kReach, paddedHeight = height + 2 * kReach;
    // The three channel planes lie one after another, each paddedHeight rows of paddedWidth
    // values, so at(3, 0, 0) is the total size.
    const auto at = [&](int channel, int x, int y) {
        return std::size_t((channel * paddedHeight + y) * paddedWidth + x);
    };
    // The buffer across starts as a zeroed copy of the same size and receives the row pass.
    std::vector<double> difference(at(3, 0, 0), 0.0), across = difference;
    std::vector<std::array<double, 3>> cellSums(cells.size());
    double pixelTerm = 0, blurTerm = 0, cellTerm = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const TextColour8 shown = ShownAt(cells, columns, x, y);
            // Halving the screen coordinates gives the picture pixel it magnifies.
            const std::size_t source = std::size_t(y / 2 * picture.width + x / 2);
            const double d[3] = {double(shown.red - picture.red[source]), double(shown.green - picture.green[source]),
                                 double(shown.blue - picture.blue[source])};
            for (int channel = 0; channel < 3; ++channel) {
                // Shifting by kReach keeps a zero border on every side.
                difference[at(channel, x + kReach, y + kReach)] = d[channel];
                pixelTerm += d[channel] * d[channel];
                // The per-cell channel sums feed the cell term. Because a cell holds 8 * 16 = 128
                // pixels, sum * sum / 128 equals 128 times the squared mean difference.
                cellSums[std::size_t(y / 16 * columns + x / 8)][std::size_t(channel)] += d[channel];
            }
        }
    }
    for (const auto& sums : cellSums) {
        for (double sum : sums) cellTerm += sum * sum / 128;
    }
    // Along the rows, then down the columns.
    const double* in = difference.data();
    double* blurredRows = across.data();
    // The planes are contiguous, so 3 * paddedHeight rows cover all three channels. Each interior
    // value is scattered into its nine neighbours, which stay within its own padded row because x
    // starts and ends kReach from the edges.
    for (int row = 0; row < 3 * paddedHeight; ++row) {
        for (int x = kReach; x < paddedWidth - kReach; ++x) {
            const double d = in[row * paddedWidth + x];
            for (int t = -kReach; t <= kReach; ++t) blurredRows[row * paddedWidth + x + t] += taps[t + kReach] * d;
        }
    }
    for (int channel = 0; channel < 3; ++channel) {
        for (int y = 0; y < paddedHeight; ++y) {
            for (int x = 0; x < paddedWidth; ++x) {
                double blurred = 0;
                // The tap range is clipped to the plane, so no read crosses into the next channel.
                // Only rows beyond the border are skipped, and those would have been zero anyway.
                for (int t = std::max(-kReach, -y); t <= std::min(kReach, paddedHeight - 1 - y); ++t) {
                    blurred += taps[t + kReach] * blurredRows[(channel * paddedHeight + y + t) * paddedWidth + x];
                }
                // Summing over the whole padded plane keeps the blur that spills into the border.
                blurTerm += blurred * blurred;
            }
        }
    }
    // Only the pixel and cell terms carry weights; the blur term enters as it is.
    return weights.pixel * pixelTerm + blurTerm + weights.cell * cellTerm;
}

// The starting layout the eye matcher refines: the per-cell best match using the glyph coverage of
// the chosen set.
std::vector<Glyph> BestStart(const FullColourPicture& picture, GlyphSet set, bool bright) {
    return matchBestCells(picture, buildGlyphCoverage(set, textFont()), bright);
}

struct RefineCase {
    GlyphSet set;
    bool bright;
    EyeDetail detail;
};

// After each refineCell the objective must not rise beyond a slack of 1e-12 of the starting value,
// which allows for rounding. A reported change must lower it strictly, and two passes over all 5
// by 3 cells must end below the start.
TEST(EyeRefiner, TheObjectiveNeverRisesThroughAPass) {
    const RefineCase cases[] = {
        {GlyphSet::Blocks, false, EyeDetail::Mid},
        {GlyphSet::Blocks, true, EyeDetail::Low},
        {GlyphSet::All, true, EyeDetail::High},
    };
    const FullColourPicture picture = quiltest::MixedCellsPicture(5, 3, 11);
    for (const RefineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.set == GlyphSet::All ? "all" : "blocks") << (c.bright ? " bright" : "")
                                        << " detail " << int(c.detail));
        const EyeGlyphTables tables = buildEyeGlyphTables(c.set, textFont(), eyeWeightsFor(c.detail));
        EyeRefiner refiner(picture, tables, c.bright, BestStart(picture, c.set, c.bright));
        const double start = Objective(picture, refiner.cells(), tables.weights);
        const double slack = start * 1e-12;
        double previous = start;
        for (int pass = 0; pass < 2; ++pass) {
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 5; ++column) {
                    const bool changed = refiner.refineCell(column, row);
                    const double now = Objective(picture, refiner.cells(), tables.weights);
                    ASSERT_LE(now, previous + slack) << "pass " << pass << " cell " << column << "," << row;
                    if (changed) {
                        EXPECT_LT(now, previous) << "a change that gains nothing";
                    }
                    previous = now;
                }
            }
        }
        EXPECT_LT(previous, start);
    }
}

// Every glyph of the set with every pair of colours in one cell, the others as they are.
TEST(EyeRefiner, EachCellTakesTheLeastChoiceGivenItsNeighbours) {
    const FullColourPicture picture = quiltest::MixedCellsPicture(3, 3, 5);
    // Default EyeWeights are used here, whereas the first test takes its weights from
    // eyeWeightsFor.
    const EyeGlyphTables tables = buildEyeGlyphTables(GlyphSet::Blocks, textFont(), EyeWeights{});
    EyeRefiner refiner(picture, tables, true, BestStart(picture, GlyphSet::Blocks, true));
    refiner.refinePass(3);
    // One cell at the centre and one on the bottom edge, so that neighbours on every side and a
    // missing side are both covered.
    for (const auto& [column, row] : {std::pair{1, 1}, std::pair{0, 2}}) {
        refiner.refineCell(column, row);
        // A copy of the cells, so the exhaustive trials below do not disturb the refiner.
        std::vector<Glyph> cells = refiner.cells();
        // The picture is 3 cells wide, so the index is row * 3 + column.
        const std::size_t at = std::size_t(row * 3 + column);
        const Glyph chosen = cells[at];
        const double least = Objective(picture, cells, tables.weights);
        for (uint8_t code : glyphCodes(GlyphSet::Blocks)) {
            for (int foreground = 0; foreground < 16; ++foreground) {
                for (int background = 0; background < 16; ++background) {
                    cells[at] = Glyph{code, textAttribute(foreground, background)};
                    // The same relative slack of 1e-12 absorbs rounding when a trial choice only
                    // matches the chosen one.
                    ASSERT_GE(Objective(picture, cells, tables.weights), least * (1 - 1e-12))
                        << "cell " << column << "," << row << ": code " << int(code) << " " << foreground << " on "
                        << background << " beats " << int(chosen.character) << " attribute " << int(chosen.attribute);
                }
            }
        }
    }
}

// The mean colour the screen shows over the whole picture.
std::array<double, 3> ShownMean(const std::vector<Glyph>& cells, int columns, int rows) {
    // Averages over every screen pixel: columns * 8 by rows * 16 of them.
    std::array<double, 3> sum{};
    for (int y = 0; y < rows * 16; ++y) {
        for (int x = 0; x < columns * 8; ++x) {
            const TextColour8 shown = ShownAt(cells, columns, x, y);
            sum[0] += shown.red;
            sum[1] += shown.green;
            sum[2] += shown.blue;
        }
    }
    for (double& s : sum) s /= columns * 8 * rows * 16;
    return sum;
}

// Muted blues lie between the text colours: the per-pixel best turns (0, 0, 96) blue at 170 and (40, 40, 100)
// dark grey; seen from a distance, a shade of blue comes closer.
TEST(EyeRefiner, NavyStaysBlue) {
    const std::array<uint8_t, 3> navies[] = {{0, 0, 96}, {40, 40, 100}};
    const EyeGlyphTables tables = buildEyeGlyphTables(GlyphSet::Blocks, textFont(), EyeWeights{});
    for (const auto& navy : navies) {
        SCOPED_TRACE(testing::Message() << int(navy[0]) << "," << int(navy[1]) << "," << int(navy[2]));
        // A 24 by 32 picture makes 6 by 4 cells: 24 / 4 columns and 64 / 16 screen rows. That is
        // why the means below use 6 and 4.
        FullColourPicture picture{24, 32, {}, {}, {}};
        picture.red.assign(24 * 32, navy[0]);
        picture.green.assign(24 * 32, navy[1]);
        picture.blue.assign(24 * 32, navy[2]);
        const std::vector<Glyph> cells =
            matchEyeCells(picture, tables, false, BestStart(picture, GlyphSet::Blocks, false), 1, 6);
        const std::array<double, 3> eye = ShownMean(cells, 6, 4);
        const std::array<double, 3> best = ShownMean(BestStart(picture, GlyphSet::Blocks, false), 6, 4);
        // Blue must exceed both red and green by more than 40 to count as blue rather than grey.
        EXPECT_GT(eye[2], std::max(eye[0], eye[1]) + 40) << "grey, not blue";
        const auto distance = [&](const std::array<double, 3>& mean) {
            return std::hypot(mean[0] - navy[0], mean[1] - navy[1], mean[2] - navy[2]);
        };
        // The eye result's mean colour must be less than half as far from the navy as the per-cell
        // best start's mean.
        EXPECT_LT(distance(eye), distance(best) / 2);
    }
}

TEST(matchEyeCells, TheSameCellsEveryTimeOnEveryThread) {
    const FullColourPicture picture = quiltest::MixedCellsPicture(40, 6, 9);
    const EyeGlyphTables tables = buildEyeGlyphTables(GlyphSet::Blocks, textFont(), EyeWeights{});
    const std::vector<Glyph> start = BestStart(picture, GlyphSet::Blocks, true);
    std::vector<Glyph> first, second;
    // One run on another thread at the same time and a later run on this one must both give
    // exactly the first run's glyphs. All three share the same const inputs.
    std::thread other([&] { second = matchEyeCells(picture, tables, true, start, 2, 40); });
    first = matchEyeCells(picture, tables, true, start, 2, 40);
    other.join();
    const std::vector<Glyph> third = matchEyeCells(picture, tables, true, start, 2, 40);
    // Only the first result's size is checked; second and third are indexed on the assumption that
    // they match it.
    ASSERT_EQ(first.size(), start.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(first[i].character == second[i].character && first[i].attribute == second[i].attribute &&
                    first[i].character == third[i].character && first[i].attribute == third[i].attribute)
            << "cell " << i;
    }
}

}  // namespace
}  // namespace quilton::engine
