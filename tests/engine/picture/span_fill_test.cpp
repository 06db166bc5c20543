// Flood fill: 4-connectivity, the screen edges, whole-screen areas, and
// winding corridors checked against a plain pixel-by-pixel fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "converter/engine/picture/span_fill.h"

namespace quilton::engine {
namespace {

using Screen = std::vector<uint8_t>;

uint8_t& At(Screen& screen, int x, int y) { return screen[std::size_t(y * 320 + x)]; }

// The plain definition: breadth-first over 4-neighbours of the target value.
void ReferenceFill(Screen& screen, int x, int y, uint8_t colour, uint8_t target) {
    std::deque<std::pair<int, int>> queue{{x, y}};
    At(screen, x, y) = colour;
    while (!queue.empty()) {
        const auto [px, py] = queue.front();
        queue.pop_front();
        const std::pair<int, int> neighbours[] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
        for (const auto& [nx, ny] : neighbours) {
            if (nx >= 0 && nx < 320 && ny >= 0 && ny < 200 && At(screen, nx, ny) == target) {
                At(screen, nx, ny) = colour;
                queue.emplace_back(nx, ny);
            }
        }
    }
}

void ExpectSameAsReference(const Screen& picture, int x, int y, uint8_t colour) {
    Screen expected = picture;
    const uint8_t target = expected[std::size_t(y * 320 + x)];
    ReferenceFill(expected, x, y, colour, target);
    Screen filled = picture;
    SpanFill(filled, int16_t(x), int16_t(y), colour, target);
    EXPECT_EQ(filled, expected) << "from " << x << "," << y;
}

// One-pixel vertical corridors joined end to end, alternately at the bottom
// and the top: a single path through the whole screen.
Screen SerpentineCorridor() {
    Screen screen(64000, 1);
    for (int x = 0; x < 320; x += 2) {
        for (int y = 0; y < 200; ++y) At(screen, x, y) = 0;
        if (x + 2 < 320) At(screen, x + 1, (x / 2) % 2 == 0 ? 199 : 0) = 0;
    }
    return screen;
}

// A maze carved on a grid of odd cells by a depth-first walk with a fixed
// pseudo-random order: one-pixel corridors winding in every direction.
Screen Maze(uint32_t seed) {
    Screen screen(64000, 3);
    const int cellsX = 159;  // cells at odd x 1..317
    const int cellsY = 99;   // cells at odd y 1..197
    std::vector<bool> visited(std::size_t(cellsX * cellsY), false);
    std::vector<std::pair<int, int>> path{{0, 0}};
    visited[0] = true;
    At(screen, 1, 1) = 0;
    while (!path.empty()) {
        const auto [cx, cy] = path.back();
        std::pair<int, int> options[4];
        int count = 0;
        const std::pair<int, int> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& [dx, dy] : steps) {
            const int nx = cx + dx;
            const int ny = cy + dy;
            if (nx >= 0 && nx < cellsX && ny >= 0 && ny < cellsY && !visited[std::size_t(ny * cellsX + nx)]) {
                options[count++] = {nx, ny};
            }
        }
        if (count == 0) {
            path.pop_back();
            continue;
        }
        seed = seed * 1664525u + 1013904223u;
        const auto [nx, ny] = options[(seed >> 24) % uint32_t(count)];
        visited[std::size_t(ny * cellsX + nx)] = true;
        At(screen, 2 * cx + 1 + (nx - cx), 2 * cy + 1 + (ny - cy)) = 0;
        At(screen, 2 * nx + 1, 2 * ny + 1) = 0;
        path.emplace_back(nx, ny);
    }
    return screen;
}

TEST(SpanFill, DiagonalNeighboursAreNotConnected) {
    Screen screen(64000, 2);
    for (int i = 0; i < 50; ++i) At(screen, 10 + i, 10 + i) = 5;
    Screen expected = screen;
    At(expected, 30, 30) = 9;
    SpanFill(screen, 30, 30, 9, 5);
    EXPECT_EQ(screen, expected);
}

TEST(SpanFill, StopsAtTheScreenEdgesWithoutWrapping) {
    // Column 319 of row 10 and column 0 of row 11 are adjacent in memory only.
    Screen screen(64000, 4);
    for (int x = 0; x < 320; ++x) At(screen, x, 12) = 0;
    for (int y = 0; y < 12; ++y) At(screen, 300, y) = 0;  // walls off a right-hand box
    Screen expected = screen;
    for (int y = 0; y < 12; ++y) {
        for (int x = 301; x < 320; ++x) At(expected, x, y) = 7;
    }
    SpanFill(screen, 319, 10, 7, 4);
    EXPECT_EQ(screen, expected);
    ExpectSameAsReference(expected, 0, 199, 6);  // the band below reaches all four edges
}

TEST(SpanFill, AUniformScreenFillsEveryPixelFromAnywhere) {
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{160, 100}, std::pair{319, 199}, std::pair{0, 199}}) {
        Screen screen(64000, 8);
        SpanFill(screen, int16_t(x), int16_t(y), 15, 8);
        EXPECT_EQ(std::count(screen.begin(), screen.end(), 15), 64000);
    }
}

TEST(SpanFill, WindingCorridorsMatchThePlainFill) {
    const Screen serpentine = SerpentineCorridor();
    ExpectSameAsReference(serpentine, 0, 0, 9);
    ExpectSameAsReference(serpentine, 318, 100, 9);
    const Screen maze = Maze(12345);
    ExpectSameAsReference(maze, 1, 1, 12);
    ExpectSameAsReference(maze, 0, 0, 12);  // the walls, also one connected area
    ExpectSameAsReference(Maze(99), 157, 99, 5);
}

TEST(SpanFill, DoesNothingWithoutSomethingToReplace) {
    const Screen original = Maze(1);
    const struct {
        int16_t x, y, colour, target;
    } cases[] = {
        {-1, 5, 9, 0},  {320, 5, 9, 0}, {5, -1, 9, 0},
        {5, 200, 9, 0}, {1, 1, 9, 3},  // the pixel does not hold the target
        {1, 1, 0, 0},                  // colour and target the same
        {1, 1, 256, 0},                // the same as a pixel byte
    };
    for (const auto& c : cases) {
        Screen screen = original;
        SpanFill(screen, c.x, c.y, c.colour, c.target);
        EXPECT_EQ(screen, original) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace quilton::engine
