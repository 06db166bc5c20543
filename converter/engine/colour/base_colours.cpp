// The base colours of the text screen and the nearest-colour searches over
// them and over the working palette.
#include "converter/engine/colour/base_colours.h"

namespace quilton::engine {

namespace {

// A distance no colour with components in 0..63 reaches (the largest is 189).
constexpr int16_t kNoMatchDistance = 190;

// clang-format off
constexpr std::array<Rgb, 16> kBaseColourTable = {{
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
    {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
}};
// clang-format on

// The same table one component at a time, so that the 16 distances of a
// search are computed side by side.
struct ComponentPlanes {
    std::array<int16_t, 16> red{}, green{}, blue{};
};

constexpr ComponentPlanes MakePlanes() {
    ComponentPlanes planes;
    for (std::size_t n = 0; n < 16; ++n) {
        planes.red[n] = kBaseColourTable[n].red;
        planes.green[n] = kBaseColourTable[n].green;
        planes.blue[n] = kBaseColourTable[n].blue;
    }
    return planes;
}

constexpr ComponentPlanes kPlanes = MakePlanes();

int16_t AbsoluteDifference(int16_t a, int16_t b) {
    const int16_t difference = int16_t(a - b);
    return difference < 0 ? int16_t(-difference) : difference;
}

}  // namespace

const std::array<Rgb, 16> BaseColours = kBaseColourTable;

int16_t ColourDistance(Rgb a, Rgb b) {
    return int16_t(AbsoluteDifference(a.red, b.red) + AbsoluteDifference(a.green, b.green) +
                   AbsoluteDifference(a.blue, b.blue));
}

int16_t NearestBaseColour(int16_t red, int16_t green, int16_t blue) {
    std::array<int16_t, 16> distances;
    for (std::size_t n = 0; n < 16; ++n) {
        distances[n] = int16_t(AbsoluteDifference(red, kPlanes.red[n]) + AbsoluteDifference(green, kPlanes.green[n]) +
                               AbsoluteDifference(blue, kPlanes.blue[n]));
    }
    int16_t bestDistance = kNoMatchDistance;
    int16_t result = 0;
    // Downwards with ties accepted: the lowest number wins.
    for (int16_t n = 15; n >= 0; --n) {
        const int16_t d = distances[n];
        if (d <= bestDistance) {
            bestDistance = d;
            result = n;
        }
    }
    return result;
}

int16_t NearestPaletteEntry(const common::Palette& work, int16_t red, int16_t green, int16_t blue) {
    const Rgb query{red, green, blue};
    int16_t bestDistance = kNoMatchDistance;
    int16_t result = 0;
    // Upwards with ties accepted: the highest number wins.
    for (int16_t e = 0; e < 256; ++e) {
        const int16_t d = ColourDistance(PaletteEntry(work, e), query);
        if (d <= bestDistance) {
            bestDistance = d;
            result = e;
        }
    }
    return result;
}

TextColour8 textColourRgb(int colour) {
    const Rgb c = BaseColours[std::size_t(colour) & 15];
    return TextColour8{common::eightBitComponent(uint8_t(c.red)), common::eightBitComponent(uint8_t(c.green)),
                       common::eightBitComponent(uint8_t(c.blue))};
}

void BuildShownPalette(const common::Palette& work, common::Palette& shown) {
    for (int e = 0; e < 256; ++e) {
        const Rgb colour = PaletteEntry(work, e);
        StoreEntry(shown, e, BaseColours[NearestBaseColour(colour.red, colour.green, colour.blue)]);
    }
}

}  // namespace quilton::engine
