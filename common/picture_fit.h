// Where a picture goes on the screen and how its pixels are averaged into the
// screen's pixels. A mode 13h pixel is 1.2 times taller than wide (320 x 200
// fills a 4:3 display), so a picture of square pixels keeps its shape when its
// height in screen pixels is its width / 1.2 times its height / width.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "common/picture_import.h"

namespace common {

struct PictureLayout {
    int canvasHeight = kScreenHeight;  // rows of the whole picture, bars included
    int left = 0, top = 0;             // where the fitted picture starts
    int width = kScreenWidth, height = kScreenHeight;
};

// The layout for a source picture of square pixels, `shapeWidth` x `shapeHeight`.
// A 320 x 200 source is taken as a screen picture and keeps its pixel grid.
PictureLayout layoutPicture(int shapeWidth, int shapeHeight, ImportHeight height);

// How a picture's stored rows are turned to show it, by the EXIF orientation
// numbers: 1 as stored, 2 mirrored, 3 turned half round, 4 flipped, 5
// transposed, 6 turned a quarter clockwise, 7 transposed the other way, 8
// turned a quarter anticlockwise. 5 to 8 swap width and height.
using Orientation = int;
inline constexpr Orientation kAsStored = 1;
constexpr bool swapsSides(Orientation orientation) { return orientation >= 5 && orientation <= 8; }

// A box filter with fractional coverage: every source pixel adds its colour,
// weighted by the part of each target pixel it covers. The sums are kept in
// linear light, so fine detail averages to the brightness the eye sees from a
// distance (averaging sRGB values darkens a fine light-and-dark pattern).
// Rows may come in any order and a row may hold every xStep-th pixel only
// (interlaced pictures); memory is the target's size plus one row. The rows
// are the stored ones; the target is the picture turned by `orientation`.
class AreaAverager {
public:
    AreaAverager(int sourceWidth, int sourceHeight, int width, int height, Orientation orientation = kAsStored);

    // `rgb`: 3 bytes a pixel, sRGB; pixel i stands at x = xStart + i * xStep.
    void addRow(int y, std::span<const uint8_t> rgb, int xStart = 0, int xStep = 1);

    // A row of one colour.
    void addPlainRow(int y, const std::array<uint8_t, 3>& rgb);

    // The averaged picture in sRGB, 4 bytes a pixel (alpha 255), row by row.
    std::vector<uint8_t> rgba() const;

private:
    struct Tap {
        int target;
        float weight;
    };
    struct TapTable {
        std::vector<int> first;  // source position -> its taps, first[i] .. first[i + 1]
        std::vector<Tap> taps;
    };
    static TapTable makeTaps(int sourceCount, int targetCount);
    void addRowSums(int y);
    // A stored row that the orientation stands upright: its pixels go to one
    // column of the turned picture.
    void addColumn(int y, std::span<const uint8_t> rgb, int xStart, int xStep);
    // Where stored pixel (x, y) stands in the turned picture.
    int turnedX(int x, int y) const;
    int turnedY(int x, int y) const;

    int sourceWidth_, sourceHeight_, width_, height_;
    Orientation orientation_;
    TapTable columns_, rows_;     // of the turned picture
    std::vector<float> sums_;     // width * height * 3, linear light
    std::vector<float> rowSums_;  // one target row, reused by addRow
};

}  // namespace common
