/*
 * Builds a test picture of columns x rows cells, each 4 x 8 pixels, whose kind cycles along the
 * diagonals: noise, a smooth ramp or a hard two-colour edge. The noise takes three draws from a
 * generator seeded by the caller for each noise pixel, in row order, so one seed always gives the
 * same picture.
 */
#include "tests/support/cell_pictures.h"

#include <random>

namespace quiltest {

quilton::engine::FullColourPicture MixedCellsPicture(int columns, int rows, unsigned seed) {
    quilton::engine::FullColourPicture picture;
    picture.width = columns * 4;
    picture.height = rows * 8;
    const auto size = std::size_t(picture.width * picture.height);
    picture.red.resize(size);
    picture.green.resize(size);
    picture.blue.resize(size);
    std::mt19937 random(seed);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t at = std::size_t(y * picture.width + x);
            // Cell (cx, cy) has kind (cx + cy) % 3, so a cell differs from its neighbours across
            // and down: cell (1, 0) is a ramp and cell (1, 1) is an edge.
            const int kind = (x / 4 + y / 8) % 3;
            if (kind == 0) {
                picture.red[at] = uint8_t(random());
                picture.green[at] = uint8_t(random());
                picture.blue[at] = uint8_t(random());
            } else if (kind == 1) {
                // Values wrap through uint8_t: x = 20, y = 0 gives red 320 % 256 = 64.
                picture.red[at] = uint8_t(x * 16 + y * 3);
                picture.green[at] = uint8_t(255 - y * 7);
                picture.blue[at] = uint8_t(x * 9);
            } else {
                // A pixel is inside when twice its column in the cell plus its row passes 5:
                // column 0 is inside only on rows 6 and 7, and column 3 on every row.
                const bool inside = (x % 4) * 2 + (y % 8) > 5;
                picture.red[at] = inside ? 250 : 20;
                picture.green[at] = inside ? 200 : 40;
                picture.blue[at] = inside ? 30 : 160;
            }
        }
    }
    return picture;
}

}  // namespace quiltest
