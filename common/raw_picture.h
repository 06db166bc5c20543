// A raw picture: the 64000 bytes of a mode 13h screen in a .SCR file and its
// 768-byte palette in a .PAL file of the same name beside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "common/picture_import.h"

namespace common {

// True for a file name ending in .SCR, in any letter case.
bool hasRawPictureName(const std::filesystem::path& path);

// True for a .SCR file of a whole screen's bytes with its palette beside it:
// a raw screen, whatever its first bytes look like.
bool isRawScreenPair(const std::filesystem::path& path, uint64_t fileSize);

// Loads the picture exactly as it is (palette components keep their low 6 bits).
Result<IndexedPicture> importRawPicture(const std::filesystem::path& path, std::string_view name, uint64_t fileSize);

}  // namespace common
