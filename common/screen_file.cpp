/*
 * Reads and writes screen files through the raw-file helpers; the zero-initialised array keeps 0
 * wherever a short file runs out.
 */
#include "common/screen_file.h"

#include "common/raw_file.h"

namespace common {

std::optional<ScreenImage> loadScreenFile(const std::filesystem::path& path) {
    ScreenImage image{};
    if (!readFilePrefix(path, image)) return std::nullopt;
    return image;
}

bool saveScreenFile(const std::filesystem::path& path, const ScreenImage& image) { return overwriteFile(path, image); }

}  // namespace common
