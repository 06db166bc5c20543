// The palette layout shared by both programs: 256 entries of red, green and
// blue, one byte each on the display's 6-bit scale (0..63), 768 bytes, and the
// host-side reading and writing of a QUILTON.PAL file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace common {

inline constexpr std::size_t kPaletteEntries = 256;
inline constexpr std::size_t kPaletteBytes = kPaletteEntries * 3;
inline constexpr uint8_t kComponentMask = 63;
inline constexpr const char* kPaletteFileName = "QUILTON.PAL";

using Palette = std::array<uint8_t, kPaletteBytes>;

// A component on the 6-bit scale as 8 bits, 63 becoming 255 (rounded down).
constexpr uint8_t eightBitComponent(uint8_t sixBit) { return uint8_t((sixBit & kComponentMask) * 255 / 63); }

// Reads a palette file. A short file leaves the entries it lacks at 0; bytes
// past the 768th are ignored. Empty when the file cannot be read.
std::optional<Palette> loadPaletteFile(const std::filesystem::path& path);

// Writes the 768 bytes as they are. False when the file cannot be written.
bool savePaletteFile(const std::filesystem::path& path, const Palette& palette);

// The palette as the colour registers hold it: each component keeps its low
// 6 bits.
Palette sixBitPalette(const Palette& palette);

}  // namespace common
