// The picture layout shared by both programs: 320x200 pixels, one colour
// register number per byte, row by row from the top, 64000 bytes (the mode 13h
// display memory as it is), and the host-side reading and writing of a
// QUILTON.SCR file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace common {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr std::size_t kScreenBytes = std::size_t(kScreenWidth) * kScreenHeight;
inline constexpr const char* kScreenFileName = "QUILTON.SCR";

using ScreenImage = std::array<uint8_t, kScreenBytes>;

constexpr std::size_t pixelOffset(int x, int y) { return std::size_t(y) * kScreenWidth + std::size_t(x); }

// Reads a picture file. A short file leaves the pixels it lacks at 0; bytes
// past the 64000th are ignored. Empty when the file cannot be read.
std::optional<ScreenImage> loadScreenFile(const std::filesystem::path& path);

// Writes the 64000 bytes as they are. False when the file cannot be written.
bool saveScreenFile(const std::filesystem::path& path, const ScreenImage& image);

}  // namespace common
