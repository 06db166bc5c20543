// make_corpus: writes the pictures the conversion quality is measured on, each
// as NAME.SCR and NAME.PAL (320x200, 256 colour registers), into the folder
// given as argument. Each stands for a kind of picture people convert:
//   photo      a photo-like scene in 256 colours with error diffusion
//   gradients  smooth ramps across 64 registers each
//   shapes     hard-edged flat shapes in a few colours
//   lineart    1-pixel lines on white
//   dither     checkerboards, stripes and ordered dithers of two colours
//   colours16  a picture in the 16 text colours only
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/palette_file.h"
#include "common/screen_file.h"

namespace {

using common::kScreenHeight;
using common::kScreenWidth;
using common::Palette;
using common::ScreenImage;

struct Rgb {
    // Channels are nominally 0..1; error diffusion and grain can push them past either end, and
    // entry clamps them.
    double r, g, b;  // 0..1
};

struct Picture {
    ScreenImage pixels{};
    Palette palette{};

    // Points off the 320x200 screen are dropped, so shapes may run over the edge.
    void set(int x, int y, int reg) {
        if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) pixels[common::pixelOffset(x, y)] = uint8_t(reg);
    }
    void entry(int reg, Rgb c) {
        // Maps 0..1 to DAC levels 0..63, rounded: 0.5 gives lround(31.5) = 32.
        const auto level = [](double v) { return uint8_t(std::clamp(int(std::lround(v * 63.0)), 0, 63)); };
        palette[std::size_t(reg) * 3] = level(c.r);
        palette[std::size_t(reg) * 3 + 1] = level(c.g);
        palette[std::size_t(reg) * 3 + 2] = level(c.b);
    }
    void line(int x1, int y1, int x2, int y2, int reg) {
        // The longer axis sets the number of steps, so each step moves at most one pixel. (0,0) to
        // (10,3) sets 11 pixels; equal ends set one.
        const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        for (int i = 0; i <= steps; ++i) {
            const double t = steps == 0 ? 0 : double(i) / steps;
            set(int(std::lround(x1 + (x2 - x1) * t)), int(std::lround(y1 + (y2 - y1) * t)), reg);
        }
    }
};

// Linear blend with t not clamped: t = 0 gives a, t = 1 gives b.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb hue(double h) {
    // Three cosines a third of a turn apart: h = 0 gives red 1.0, green and blue 0.25.
    const auto channel = [h](double offset) { return 0.5 + 0.5 * std::cos(6.2831853 * (h + offset)); };
    return {channel(0.0), channel(-1.0 / 3), channel(1.0 / 3)};
}

// A smooth pseudo-random field in 0..1: a few octaves of summed sines.
double field(double x, double y, double seed) {
    // The five weights halve from 0.5 and add to 0.96875, so the result lies within 0.5 ± 0.96875.
    double sum = 0, weight = 0.5, scale = 1.0 / 40;
    for (int octave = 0; octave < 5; ++octave) {
        sum += weight * std::sin(x * scale * 1.7 + seed + std::sin(y * scale * 1.3 + seed * 2)) *
               std::cos(y * scale * 1.9 - seed + std::sin(x * scale * 0.7));
        weight *= 0.5;
        // Each octave is 2.1 times finer and half as strong.
        scale *= 2.1;
    }
    return 0.5 + sum;
}

// A landscape with sky, clouds, hills, water and grain, quantised to a 8x8x4
// colour cube with Floyd-Steinberg error diffusion, as 256-colour photos are.
Picture Photo() {
    std::vector<Rgb> rgb(std::size_t(kScreenWidth) * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // This column's horizon row: 85 + 25 * field, taken from one field row for the whole
            // width.
            const double hill = 95 + 25 * field(x, 0, 1.0) - 10;
            Rgb c;
            if (y < hill) {
                c = mix({0.25, 0.45, 0.85}, {0.95, 0.75, 0.6}, double(y) / hill);
                // Cloud starts where the field passes 0.55 and is full at 0.8.
                const double cloud = std::clamp((field(x * 1.5, y * 3.0, 4.0) - 0.55) * 4, 0.0, 1.0);
                c = mix(c, {0.97, 0.96, 0.94}, cloud);
            } else if (y < 150) {
                const double shade = field(x * 2.0, y * 2.0, 7.0);
                c = mix({0.15, 0.35, 0.1}, {0.6, 0.7, 0.25}, shade);
                // Brown grows with depth below the horizon, capped at 0.6 of the mix.
                c = mix(c, {0.45, 0.3, 0.2}, std::clamp((y - hill) / 80.0, 0.0, 0.6));
            } else {
                const double ripple = 0.5 + 0.5 * std::sin(x / 6.0 + std::sin(y / 2.0) * 3 + y);
                // Water below row 150 brightens toward the bottom; the blend runs from 0.3 up to
                // at most 0.7.
                c = mix({0.05, 0.2, 0.35}, {0.5, 0.65, 0.8}, 0.3 + 0.4 * ripple * (y - 150) / 50.0);
            }
            // Grain of up to ±0.04, the same on all three channels, so it shifts brightness, not
            // hue.
            const double grain = 0.04 * std::sin(x * 12.9898 + y * 78.233) * std::cos(x * 4.1 - y * 7.7);
            rgb[std::size_t(y * kScreenWidth + x)] = {c.r + grain, c.g + grain, c.b + grain};
        }
    }
    Picture p;
    // Register bits are RRRGGGBB: 8 levels of red and green, 4 of blue. Register 255 is white, 0
    // black.
    for (int reg = 0; reg < 256; ++reg) p.entry(reg, {(reg >> 5) / 7.0, ((reg >> 2) & 7) / 7.0, (reg & 3) / 3.0});
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const Rgb c = rgb[std::size_t(y * kScreenWidth + x)];
            // Each channel is rounded to its nearest level: red 0.5 becomes lround(3.5) = 4.
            const int r = std::clamp(int(std::lround(c.r * 7)), 0, 7), g = std::clamp(int(std::lround(c.g * 7)), 0, 7),
                      b = std::clamp(int(std::lround(c.b * 3)), 0, 3);
            p.set(x, y, r << 5 | g << 2 | b);
            // What rounding lost, possibly negative; it goes to neighbours not yet quantised.
            const Rgb error{c.r - r / 7.0, c.g - g / 7.0, c.b - b / 3.0};
            const auto spread = [&](int dx, int dy, double part) {
                // dy is never negative, so there is no top check. The shares of 7, 3, 5 and 1
                // sixteenths add up to the whole error.
                if (x + dx < 0 || x + dx >= kScreenWidth || y + dy >= kScreenHeight) return;
                Rgb& n = rgb[std::size_t((y + dy) * kScreenWidth + x + dx)];
                n = {n.r + error.r * part, n.g + error.g * part, n.b + error.b * part};
            };
            spread(1, 0, 7 / 16.0);
            spread(-1, 1, 3 / 16.0);
            spread(0, 1, 5 / 16.0);
            spread(1, 1, 1 / 16.0);
        }
    }
    return p;
}

// Four bands of 64 registers: a red-to-blue ramp, grey, a hue circle and a
// radial glow.
Picture Gradients() {
    Picture p;
    for (int i = 0; i < 64; ++i) {
        const double t = i / 63.0;
        p.entry(i, mix({0.9, 0.1, 0.1}, {0.1, 0.2, 0.9}, t));
        p.entry(64 + i, {t, t, t});
        p.entry(128 + i, hue(t));
        p.entry(192 + i, mix({0.05, 0.0, 0.15}, {1.0, 0.9, 0.4}, t));
    }
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            int reg;
            if (y < 50) {
                // Top band: 5 pixels per register, and x = 319 gives 63.
                reg = x * 64 / kScreenWidth;
            } else if (y < 100) {
                // Diagonal grey ramp: the largest value is (319 + 98) * 64 / 420 = 63, so the band
                // stays in 64..127.
                reg = 64 + (x + (y - 50) * 2) * 64 / (kScreenWidth + 100);
            } else if (x < 160) {
                // Angle around (80,150): atan2's -π..π becomes -32..32, and + 64 with % 64 brings
                // it to 0..63. Angle 0 gives register 128.
                reg = 128 + int(std::atan2(y - 150, x - 80) / 6.2831853 * 64 + 64) % 64;
            } else {
                // Glow around (240,150): 63 at the centre, 0 from distance 90 on. Distance 45
                // gives 63 - 31 = 32.
                reg = 192 + std::clamp(63 - int(std::hypot(x - 240, y - 150) * 63 / 90), 0, 63);
            }
            p.set(x, y, reg);
        }
    }
    return p;
}

// Flat rectangles, discs and triangles in twelve colours on a dark ground.
Picture Shapes() {
    Picture p;
    const Rgb colours[12] = {{0.08, 0.08, 0.12}, {0.9, 0.2, 0.15}, {0.15, 0.6, 0.25}, {0.2, 0.3, 0.85},
                             {0.95, 0.8, 0.1},   {0.6, 0.2, 0.7},  {0.1, 0.7, 0.75},  {0.95, 0.55, 0.1},
                             {0.98, 0.98, 0.95}, {0.5, 0.5, 0.5},  {0.55, 0.35, 0.2}, {0.95, 0.6, 0.7}};
    // Register 0 is the dark ground, since every pixel starts at 0.
    for (int i = 0; i < 12; ++i) p.entry(i, colours[i]);
    for (int i = 0; i < 12; ++i) {
        // Rectangle i sits at ((53i) mod 260, (37i) mod 150) and shrinks as i grows: i = 5 gives
        // 40 by 35 pixels at (5,35). Colours 1..11 repeat, so i = 11 takes colour 1 again.
        const int left = (i * 53) % 260, top = (i * 37) % 150;
        for (int y = top; y < top + 40 - i; ++y)
            for (int x = left; x < left + 50 - i * 2; ++x) p.set(x, y, 1 + i % 11);
    }
    for (int i = 0; i < 8; ++i) {
        // Disc i = 2 is centred at (106,170) with radius 24.
        const int cx = 30 + i * 38, cy = 60 + (i % 3) * 55, radius = 10 + (i * 7) % 18;
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x)
                if (std::hypot(x - cx, y - cy) <= radius) p.set(x, y, 1 + (i * 5) % 11);
    }
    // A triangle with its apex at (200,120), widening one pixel on each side per row. Its last
    // row, 194, spans 126..274.
    for (int y = 120; y < 195; ++y)
        for (int x = 200 - (y - 120); x <= 200 + (y - 120); ++x) p.set(x, y, 4);
    return p;
}

// Black and coloured 1-pixel lines on white: a grid, rays, circles, a spiral.
Picture LineArt() {
    Picture p;
    // Register 0, white, is the ground, since pixels start at 0.
    p.entry(0, {1, 1, 1});
    p.entry(1, {0, 0, 0});
    p.entry(2, {0.8, 0.1, 0.1});
    p.entry(3, {0.1, 0.3, 0.8});
    // A 100x100 grid in the top left: verticals every 9 pixels, horizontals every 7.
    for (int x = 0; x < 100; x += 9) p.line(x, 0, x, 99, 1);
    for (int y = 0; y < 100; y += 7) p.line(0, y, 99, y, 1);
    // 24 rays from (210,60) reaching 90 pixels across and 55 up or down; every third one is red.
    for (int a = 0; a < 24; ++a) {
        const double angle = a * 6.2831853 / 24;
        p.line(210, 60, 210 + int(std::lround(90 * std::cos(angle))), 60 + int(std::lround(55 * std::sin(angle))),
               a % 3 == 0 ? 2 : 1);
    }
    // Six ellipses around (60,150), radii 8 to 53, squashed to 0.8 height. At these sizes 720
    // points each leave no gaps.
    for (int r = 8; r < 60; r += 9) {
        for (int step = 0; step < 720; ++step) {
            const double angle = step * 6.2831853 / 720;
            p.set(60 + int(std::lround(r * std::cos(angle))), 150 + int(std::lround(r * 0.8 * std::sin(angle))), 3);
        }
    }
    // Spiral over 30 radians, nearly five turns, with the radius growing to 50 pixels.
    for (int step = 0; step < 3000; ++step) {
        const double angle = step / 100.0, radius = step / 60.0;
        p.set(230 + int(std::lround(radius * std::cos(angle))), 150 + int(std::lround(radius * 0.8 * std::sin(angle))),
              1);
    }
    return p;
}

// Two-colour patterns: checkerboards of 1 and 2 pixels, stripes of 1 to 3
// pixels both ways, and a 4x4 ordered dither of a ramp.
Picture Dither() {
    Picture p;
    p.entry(0, {0.05, 0.05, 0.3});
    p.entry(1, {1.0, 0.9, 0.3});
    p.entry(2, {0.7, 0.1, 0.1});
    p.entry(3, {0.2, 0.8, 0.9});
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // Sixteen 80x50 regions, four across: x = 170, y = 60 lies in region 6. The top eight
            // use registers 0 and 1, the lower eight 2 and 3, each with the same eight patterns.
            const int region = (y / 50) * 4 + x / 80;
            bool on = false;
            switch (region % 8) {
                case 0: on = (x + y) % 2 == 0; break;
                case 1: on = (x / 2 + y / 2) % 2 == 0; break;
                case 2: on = x % 2 == 0; break;
                case 3: on = y % 2 == 0; break;
                case 4: on = x % 3 == 0; break;
                case 5: on = (y / 2) % 2 == 0; break;
                // The threshold rises from 0 at a region's left edge to 15 at its right. No 4x4
                // cell at the left is on; 15 of 16 are on at the right.
                case 6: on = kBayer[y % 4][x % 4] < (x % 80) * 16 / 80; break;
                // The same ramp, running downward over 50 rows.
                default: on = kBayer[y % 4][x % 4] < (y % 50) * 16 / 50; break;
            }
            p.set(x, y, region < 8 ? (on ? 1 : 0) : (on ? 3 : 2));
        }
    }
    return p;
}

// Pixel art in the 16 text colours: stripes of every colour, a sun over a
// dithered sea, a house.
Picture Colours16() {
    Picture p;
    const int base[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                             {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                             {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    // Levels of 21, 42 and 63 pass through the division by 63 and entry's rounding unchanged.
    for (int i = 0; i < 16; ++i) p.entry(i, {base[i][0] / 63.0, base[i][1] / 63.0, base[i][2] / 63.0});
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // Rows 0..19 show the 16 colours as 20-pixel stripes, rows 20..119 are sky in colour
            // 9, and the rest is a checker of colours 1 and 3.
            int colour = y < 20 ? x / 20 : y < 120 ? 9 : ((x + y) % 2 == 0 ? 1 : 3);
            // Sun halo of radius 25 around (240,70), with a white core of radius 20 drawn over it.
            if (y >= 20 && std::hypot(x - 240, y - 70) < 25) colour = 14;
            if (y >= 20 && y < 120 && std::hypot(x - 240, y - 70) < 20) colour = 15;
            p.set(x, y, colour);
        }
    }
    // A 60x40 wall in colour 12.
    for (int y = 80; y < 120; ++y)
        for (int x = 40; x < 100; ++x) p.set(x, y, 12);
    // Roof drawn row by row: row 0 spans 40..99 at y = 80, row 29 spans 69..70 at y = 51.
    for (int row = 0; row < 30; ++row) p.line(40 + row, 80 - row, 99 - row, 80 - row, 4);
    // A 14x25 door in colour 6.
    for (int y = 95; y < 120; ++y)
        for (int x = 62; x < 76; ++x) p.set(x, y, 6);
    // Short slanted strokes along the shore line, one every 3 pixels.
    for (int x = 0; x < kScreenWidth; x += 3) p.line(x, 120, x + 2, 118, 10);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    // A wrong argument count is a usage error, status 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_corpus FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // Errors here are kept in error only; a folder that cannot be made shows up when the first
    // file fails to save.
    std::filesystem::create_directories(folder, error);
    const std::pair<const char*, std::function<Picture()>> pictures[] = {{"photo", Photo},   {"gradients", Gradients},
                                                                         {"shapes", Shapes}, {"lineart", LineArt},
                                                                         {"dither", Dither}, {"colours16", Colours16}};
    for (const auto& [name, make] : pictures) {
        const Picture picture = make();
        // Stops at the first file that fails, with status 1; files already written stay.
        if (!common::saveScreenFile(folder / (std::string(name) + ".SCR"), picture.pixels) ||
            !common::savePaletteFile(folder / (std::string(name) + ".PAL"), picture.palette)) {
            std::fprintf(stderr, "make_corpus: cannot write into %s\n", folder.string().c_str());
            return 1;
        }
    }
    return 0;
}
