// make_sample: writes the sample picture the project ships, a procedural
// 320x200 scene in 256 colours (QUILTON.SCR and QUILTON.PAL), into the folder
// given as argument. The scene uses most colour registers with varied hues
// and intensities, so the colour reduction has real work to do: a sky
// gradient, a sun, two ranges of hills, a checkered floor in perspective, a
// rainbow arc and a few shaded shapes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "common/palette_file.h"
#include "common/screen_file.h"

namespace {

using common::kScreenHeight;
using common::kScreenWidth;
using common::Palette;
using common::ScreenImage;

// Register ranges of the palette, one per element of the scene.
constexpr int kAccentFirst = 1;  // 1..15: small bright shapes
constexpr int kSkyFirst = 16;    // 16..63: sky, top to horizon
constexpr int kSkyCount = 48;
constexpr int kSunFirst = 64;  // 64..79: sun, centre to rim
constexpr int kSunCount = 16;
constexpr int kFarHillFirst = 80;  // 80..111: far hills, lit to shaded
constexpr int kFarHillCount = 32;
constexpr int kNearHillFirst = 112;  // 112..143: near hills
constexpr int kNearHillCount = 32;
constexpr int kFloorFirst = 144;  // 144..191: floor, two tiles x 24 depths
constexpr int kFloorDepths = 24;
constexpr int kHueFirst = 192;  // 192..255: a hue wheel at two intensities
constexpr int kHueCount = 64;

constexpr int kHorizon = 118;

struct Rgb {
    double r, g, b;  // 0..1
};

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb hue(double h, double saturation, double value) {
    h = std::fmod(h, 1.0) * 6.0;
    const int sector = int(h);
    const double f = h - sector;
    const double p = value * (1 - saturation);
    const double q = value * (1 - saturation * f);
    const double t = value * (1 - saturation * (1 - f));
    switch (sector) {
        case 0: return {value, t, p};
        case 1: return {q, value, p};
        case 2: return {p, value, t};
        case 3: return {p, q, value};
        case 4: return {t, p, value};
        default: return {value, p, q};
    }
}

void setEntry(Palette& palette, int reg, Rgb colour) {
    auto level = [](double v) { return uint8_t(std::clamp(int(std::lround(v * 63.0)), 0, 63)); };
    palette[std::size_t(reg) * 3 + 0] = level(colour.r);
    palette[std::size_t(reg) * 3 + 1] = level(colour.g);
    palette[std::size_t(reg) * 3 + 2] = level(colour.b);
}

Palette buildPalette() {
    Palette palette{};
    const Rgb accents[15] = {{0.9, 0.1, 0.1},   {0.1, 0.7, 0.2}, {0.1, 0.3, 0.9}, {1.0, 0.85, 0.1}, {0.8, 0.2, 0.8},
                             {0.1, 0.8, 0.8},   {1.0, 0.5, 0.0}, {0.5, 0.3, 0.1}, {1.0, 1.0, 1.0},  {0.55, 0.55, 0.55},
                             {0.25, 0.25, 0.3}, {0.6, 1.0, 0.4}, {1.0, 0.6, 0.7}, {0.4, 0.0, 0.6},  {0.0, 0.4, 0.4}};
    for (int i = 0; i < 15; ++i) setEntry(palette, kAccentFirst + i, accents[i]);

    const Rgb zenith{0.05, 0.10, 0.40}, middle{0.30, 0.55, 0.90}, horizon{1.00, 0.75, 0.55};
    for (int i = 0; i < kSkyCount; ++i) {
        const double t = double(i) / (kSkyCount - 1);
        setEntry(palette, kSkyFirst + i,
                 t < 0.6 ? mix(zenith, middle, t / 0.6) : mix(middle, horizon, (t - 0.6) / 0.4));
    }
    for (int i = 0; i < kSunCount; ++i) {
        const double t = double(i) / (kSunCount - 1);
        setEntry(palette, kSunFirst + i, mix({1.0, 1.0, 0.85}, {1.0, 0.55, 0.05}, t));
    }
    for (int i = 0; i < kFarHillCount; ++i) {
        const double t = double(i) / (kFarHillCount - 1);
        setEntry(palette, kFarHillFirst + i, mix({0.45, 0.60, 0.70}, {0.15, 0.25, 0.40}, t));
    }
    for (int i = 0; i < kNearHillCount; ++i) {
        const double t = double(i) / (kNearHillCount - 1);
        setEntry(palette, kNearHillFirst + i, mix({0.55, 0.85, 0.20}, {0.05, 0.30, 0.10}, t));
    }
    const Rgb fog{0.85, 0.70, 0.60};
    for (int i = 0; i < kFloorDepths; ++i) {
        const double t = double(i) / (kFloorDepths - 1);  // 0 near, 1 far
        setEntry(palette, kFloorFirst + i, mix({0.75, 0.10, 0.15}, fog, t));
        setEntry(palette, kFloorFirst + kFloorDepths + i, mix({0.95, 0.92, 0.80}, fog, t));
    }
    for (int i = 0; i < kHueCount; ++i) {
        const bool dark = i >= kHueCount / 2;
        const double h = double(i % (kHueCount / 2)) / (kHueCount / 2);
        setEntry(palette, kHueFirst + i, hue(h, dark ? 0.9 : 0.75, dark ? 0.55 : 1.0));
    }
    return palette;
}

class Canvas {
public:
    explicit Canvas(ScreenImage& image) : image_(image) {}
    void set(int x, int y, int reg) {
        if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
        image_[common::pixelOffset(x, y)] = uint8_t(reg);
    }
    void fillRect(int left, int top, int right, int bottom, int reg) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) set(x, y, reg);
    }

private:
    ScreenImage& image_;
};

void drawSky(Canvas& canvas) {
    for (int y = 0; y < kHorizon; ++y) {
        const int shade = y * kSkyCount / kHorizon;
        for (int x = 0; x < kScreenWidth; ++x) canvas.set(x, y, kSkyFirst + shade);
    }
}

void drawSun(Canvas& canvas, int cx, int cy, int radius) {
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x) {
            const double d = std::hypot(x - cx, y - cy) / radius;
            if (d <= 1.0) canvas.set(x, y, kSunFirst + std::min(kSunCount - 1, int(d * kSunCount)));
        }
}

// A range of hills: a skyline of summed sines; the shade darkens with depth
// below the ridge and with the slope facing away from the sun.
void drawHills(Canvas& canvas, int first, int count, int base, double amplitude, double phase) {
    for (int x = 0; x < kScreenWidth; ++x) {
        auto ridgeAt = [&](double px) {
            return base - amplitude * (0.6 * std::sin(px / 37.0 + phase) + 0.4 * std::sin(px / 13.0 + 2 * phase));
        };
        const double ridge = ridgeAt(x);
        const double slope = ridgeAt(x + 1) - ridge;
        for (int y = int(ridge); y < kHorizon + 12; ++y) {
            const double depth = (y - ridge) / 40.0 + (slope > 0 ? 0.25 : 0.0);
            canvas.set(x, y, first + std::clamp(int(depth * count), 0, count - 1));
        }
    }
}

// A checkered floor seen in perspective, hazing into the horizon colour.
void drawFloor(Canvas& canvas) {
    for (int y = kHorizon + 8; y < kScreenHeight; ++y) {
        const double z = 400.0 / (y - kHorizon + 1);
        const int depth = std::clamp(int(z * kFloorDepths / 60.0), 0, kFloorDepths - 1);
        for (int x = 0; x < kScreenWidth; ++x) {
            const double worldX = (x - kScreenWidth / 2) * z / 160.0;
            const int tile = (int(std::floor(worldX / 2.0)) + int(std::floor(z / 4.0))) & 1;
            canvas.set(x, y, kFloorFirst + tile * kFloorDepths + depth);
        }
    }
}

void drawRainbow(Canvas& canvas, int cx, int cy, int inner, int outer) {
    for (int y = cy - outer; y <= cy; ++y)
        for (int x = cx - outer; x <= cx + outer; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d < inner || d > outer) continue;
            const int band = int((d - inner) / (outer - inner + 1) * (kHueCount / 2));
            canvas.set(x, y, kHueFirst + band);
        }
}

// A ball lit from the upper right: the lit hue on the near side, the dark one
// of the same hue on the far side.
void drawBall(Canvas& canvas, int cx, int cy, int radius, int hueIndex) {
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x) {
            const double dx = double(x - cx) / radius, dy = double(y - cy) / radius;
            if (dx * dx + dy * dy > 1.0) continue;
            const double light = 0.5 + 0.5 * (dx * 0.6 - dy * 0.6);
            const int step = std::clamp(int(light * 4), 0, 3);
            const int h = (hueIndex + step) % (kHueCount / 2);
            canvas.set(x, y, kHueFirst + (light < 0.45 ? kHueCount / 2 : 0) + h);
        }
}

void drawShapes(Canvas& canvas) {
    // A house: walls, roof, door and windows in the accent colours.
    canvas.fillRect(30, 112, 74, 150, kAccentFirst + 12);
    for (int row = 0; row < 22; ++row) canvas.fillRect(26 + row, 111 - row, 78 - row, 111 - row, kAccentFirst + 0);
    canvas.fillRect(46, 128, 56, 150, kAccentFirst + 7);
    canvas.fillRect(34, 120, 42, 128, kAccentFirst + 5);
    canvas.fillRect(62, 120, 70, 128, kAccentFirst + 5);
    // A tree.
    canvas.fillRect(278, 118, 283, 152, kAccentFirst + 7);
    for (int y = 84; y < 128; ++y) {
        const int half = (y - 84) / 2 + 2;
        for (int x = 281 - half; x <= 280 + half; ++x) canvas.set(x, y, kAccentFirst + ((x + y) % 5 == 0 ? 10 : 1));
    }
    // Balls on the floor and coloured blocks.
    drawBall(canvas, 120, 168, 20, 0);
    drawBall(canvas, 190, 150, 13, 10);
    drawBall(canvas, 240, 178, 16, 21);
    canvas.fillRect(150, 180, 172, 196, kAccentFirst + 2);
    canvas.fillRect(154, 184, 168, 192, kAccentFirst + 3);
    canvas.fillRect(8, 170, 40, 190, kAccentFirst + 13);
    canvas.fillRect(12, 174, 36, 186, kAccentFirst + 11);
    for (int i = 0; i < 4; ++i) canvas.fillRect(290, 160 + i * 8, 312, 163 + i * 8, kAccentFirst + 3 + i);
}

ScreenImage buildScene() {
    ScreenImage image{};
    Canvas canvas(image);
    drawSky(canvas);
    drawSun(canvas, 250, 38, 18);
    drawRainbow(canvas, 110, 118, 70, 86);
    drawHills(canvas, kFarHillFirst, kFarHillCount, 96, 14.0, 0.3);
    drawHills(canvas, kNearHillFirst, kNearHillCount, 116, 10.0, 2.1);
    drawFloor(canvas);
    drawShapes(canvas);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!common::savePaletteFile(folder / common::kPaletteFileName, buildPalette()) ||
        !common::saveScreenFile(folder / common::kScreenFileName, buildScene())) {
        std::fprintf(stderr, "make_sample: cannot write into %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
