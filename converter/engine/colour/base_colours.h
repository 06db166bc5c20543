// The 16 text-mode colours, the two nearest-colour searches and the
// base-colour preview of a palette.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/palette_file.h"

namespace quilton::engine {

struct Rgb {
    int16_t red, green, blue;
};

// Indexed by text-mode colour number; components on the 0..63 scale.
extern const std::array<Rgb, 16> BaseColours;

// City-block distance, in 16-bit arithmetic.
int16_t ColourDistance(Rgb a, Rgb b);

// A base colour with 8-bit components (0, 85, 170 or 255), as a text screen
// shows it; `colour` is taken modulo 16.
struct TextColour8 {
    int32_t red, green, blue;
};
TextColour8 textColourRgb(int colour);

// Nearest of the 16 base colours; the lowest number wins a tie.
int16_t NearestBaseColour(int16_t red, int16_t green, int16_t blue);

// Nearest entry of the working palette; the highest number wins a tie.
int16_t NearestPaletteEntry(const common::Palette& work, int16_t red, int16_t green, int16_t blue);

// Every entry of `shown` becomes the base colour nearest to the same entry of `work`.
void BuildShownPalette(const common::Palette& work, common::Palette& shown);

// Palette entry access in the Rgb form used by the searches.
inline Rgb PaletteEntry(const common::Palette& palette, int entry) {
    const std::size_t at = std::size_t(entry) * 3;
    return Rgb{int16_t(palette[at]), int16_t(palette[at + 1]), int16_t(palette[at + 2])};
}

inline void StoreEntry(common::Palette& palette, int entry, Rgb colour) {
    const std::size_t at = std::size_t(entry) * 3;
    palette[at] = uint8_t(colour.red);
    palette[at + 1] = uint8_t(colour.green);
    palette[at + 2] = uint8_t(colour.blue);
}

}  // namespace quilton::engine
