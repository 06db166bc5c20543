/*
 * Loads, saves and masks 768-byte palettes, leaving the file access to readFilePrefix and
 * overwriteFile.
 */
#include "common/palette_file.h"

#include "common/raw_file.h"

namespace common {

std::optional<Palette> loadPaletteFile(const std::filesystem::path& path) {
    Palette palette{};
    if (!readFilePrefix(path, palette)) return std::nullopt;
    return palette;
}

bool savePaletteFile(const std::filesystem::path& path, const Palette& palette) {
    return overwriteFile(path, palette);
}

Palette sixBitPalette(const Palette& palette) {
    Palette result{};
    // Masking with 63 keeps the low six bits, so 0x7F becomes 0x3F and 200 becomes 8.
    for (std::size_t i = 0; i < palette.size(); ++i) result[i] = uint8_t(palette[i] & kComponentMask);
    return result;
}

}  // namespace common
