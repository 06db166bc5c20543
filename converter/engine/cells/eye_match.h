// The eye matcher: each cell chosen for how the text screen looks from a
// viewing distance, where a shade glyph mixes its two colours, rather than
// pixel by pixel. On the screen R (8 x 16 pixels a cell) against the picture
// S with each of its pixels drawn 2 x 2, in 8-bit red, green and blue, it
// lowers
//   w_pix |R - S|^2 + |G (R - S)|^2 + w_cell sum over cells of 128 |mean(R - S)|^2
// where G is the blur of eye_blur.h taken over the whole plane (R - S is 0
// off the screen). From a start (the best match's cells), each cell in
// reading order takes the glyph and colours that make the objective least
// with every other cell as it is, so the objective never rises.
#pragma once

#include <array>
#include <vector>

#include "converter/engine/cells/eye_glyphs.h"
#include "converter/engine/cells/glyph.h"
#include "converter/engine/picture/full_colour_picture.h"

namespace quilton::engine {

class EyeRefiner {
public:
    // One cell per 4 x 8 picture cell, in reading order; the picture's width
    // is a multiple of 4 and its height of 8, and it and the tables outlive
    // the refiner. Background colours 8..15 are candidates only with bright
    // backgrounds; a cell that is no candidate (its glyph outside the set, or
    // such a background) becomes one when it is refined.
    EyeRefiner(const FullColourPicture& picture, const EyeGlyphTables& tables, bool brightBackgrounds,
               std::vector<Glyph> cells);

    // The cell's least choice with every other cell as it is; true when it
    // changed (a cell off the picture is left alone). The refiner keeps what
    // it needs for one cell row at a time, so refining a row's cells one
    // after another is cheapest.
    bool refineCell(int column, int row);

    // Every cell of the first `columns` of each row once, in reading order; the
    // cells changed.
    int refinePass(int columns);

    const std::vector<Glyph>& cells() const { return cells_; }

    static constexpr int kChannels = 3;  // red, green, blue

private:
    void computeBand(int row);
    void linearTerms(int column, int row, const EyeShape& shape, int foreground, int background,
                     std::array<double, kChannels>& total);
    int leastCandidate(const std::array<double, kChannels>& total);
    void spreadChange(int column, const EyeShape& before, int foreground0, int background0, const EyeShape& after,
                      int foreground1, int background1);

    const FullColourPicture& picture_;
    const EyeGlyphTables& tables_;
    int backgrounds_;
    std::vector<Glyph> cells_;
    int columns_, rows_, screenWidth_, screenHeight_;
    // K (R - S) on the screen rows of one cell row, kept up to date while that row is refined.
    int bandRow_ = -1;
    std::vector<double> band_;
    // Work space: differences blurred along rows, and one row of differences padded with zeros.
    std::vector<double> across_, padded_;
    // Work space of one cell's choice.
    std::vector<double> linear_, foregroundSums_, foregroundCosts_, backgroundCosts_, pairCost_;
    std::vector<int32_t> pair_;
};

// `passes` passes of the refiner over the first `columns` of each row, from
// `start`; it stops early when a pass changes nothing.
std::vector<Glyph> matchEyeCells(const FullColourPicture& picture, const EyeGlyphTables& tables, bool brightBackgrounds,
                                 std::vector<Glyph> start, int passes, int columns);

}  // namespace quilton::engine
