// Reduction of a 256-colour picture to the 16 base colours: one nearest
// search per palette entry, then one table look-up per pixel.
#include "converter/engine/colour/reduction.h"

#include "converter/engine/colour/base_colours.h"

namespace quilton::engine {

void BuildRemapTable(common::Palette& work, RemapTable& remap) {
    for (int e = 0; e < 256; ++e) {
        const Rgb colour = PaletteEntry(work, e);
        const int16_t n = NearestBaseColour(colour.red, colour.green, colour.blue);
        StoreEntry(work, e, BaseColours[n]);
        remap[e] = uint8_t(n);
    }
}

void SetReducedPalette(common::Palette& work) {
    constexpr Rgb kBlack{0, 0, 0};
    for (int e = 0; e < 256; ++e) {
        StoreEntry(work, e, e < 16 ? BaseColours[e] : kBlack);
    }
}

void RemapPixels(std::span<uint8_t> pixels, const RemapTable& remap) {
    for (uint8_t& pixel : pixels) {
        pixel = remap[pixel];
    }
}

}  // namespace quilton::engine
