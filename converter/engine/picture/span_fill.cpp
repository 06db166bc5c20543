// Scan-line flood fill with an explicit list of filled runs. A run is filled
// the moment it is found and listed once, so the list never holds more than
// one entry per maximal run of the screen (at most 160 per row).
#include "converter/engine/picture/span_fill.h"

#include <vector>

#include "converter/engine/picture/picture_geometry.h"

namespace quilton::engine {

namespace {

// Columns left..right of row y, already filled; its neighbour rows still to scan.
struct FilledRun {
    int16_t left, right, y;
};

class SpanFiller {
public:
    SpanFiller(std::span<uint8_t> screen, int rows, uint8_t fillColour, uint8_t fillTarget)
        : screen_(screen), rows_(rows), fillColour_(fillColour), fillTarget_(fillTarget) {
        pending_.reserve(std::size_t(kPictureWidth / 2) * std::size_t(rows));
    }

    void fillFrom(int16_t x, int16_t y) {
        fillRun(x, y);
        while (!pending_.empty()) {
            const FilledRun run = pending_.back();
            pending_.pop_back();
            if (run.y > 0) scanRow(run, int16_t(run.y - 1));
            if (run.y < rows_ - 1) scanRow(run, int16_t(run.y + 1));
        }
    }

private:
    bool isTarget(int x, int y) const { return screen_[common::pixelOffset(x, y)] == fillTarget_; }
    void paint(int x, int y) { screen_[common::pixelOffset(x, y)] = fillColour_; }

    // Fills the maximal run of target pixels through (x, y); returns its right end.
    int16_t fillRun(int16_t x, int16_t y) {
        int16_t left = x;
        while (left >= 0 && isTarget(left, y)) {
            paint(left, y);
            --left;
        }
        int16_t right = int16_t(x + 1);
        while (right < kPictureWidth && isTarget(right, y)) {
            paint(right, y);
            ++right;
        }
        pending_.push_back(FilledRun{int16_t(left + 1), int16_t(right - 1), y});
        return int16_t(right - 1);
    }

    // Every run of row `row` touching columns run.left..run.right gets filled.
    void scanRow(const FilledRun& run, int16_t row) {
        for (int16_t c = run.left; c <= run.right; ++c) {
            if (isTarget(c, row)) {
                c = fillRun(c, row);
            }
        }
    }

    std::span<uint8_t> screen_;
    int rows_;
    uint8_t fillColour_;
    uint8_t fillTarget_;
    std::vector<FilledRun> pending_;
};

}  // namespace

void SpanFill(std::span<uint8_t> screen, int16_t x, int16_t y, int16_t fillColour, int16_t fillTarget) {
    const int rows = pictureRows(screen);
    if (x < 0 || x >= kPictureWidth || y < 0 || y >= rows) {
        return;
    }
    const std::size_t seed = common::pixelOffset(x, y);
    if (fillTarget < 0 || fillTarget > 255 || screen[seed] != fillTarget) {
        return;
    }
    const uint8_t colour = uint8_t(fillColour);
    if (colour == fillTarget) {
        return;
    }
    SpanFiller filler(screen, rows, colour, uint8_t(fillTarget));
    filler.fillFrom(x, y);
}

}  // namespace quilton::engine
