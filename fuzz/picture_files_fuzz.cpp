// The raw picture and palette loaders on files of any content and length:
// they load, or say they cannot; a short file leaves the rest at 0 and a long
// one is read only up to its size.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/palette_file.h"
#include "common/screen_file.h"

namespace {

const std::filesystem::path& scratchFile() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("picture_files_fuzz_" + std::to_string(::getpid()));
    return file;
}

template <typename Loaded>
void checkPrefix(const Loaded& loaded, const uint8_t* data, std::size_t size) {
    const std::size_t kept = std::min(size, loaded.size());
    if (!std::equal(data, data + kept, loaded.begin())) std::abort();
    if (std::any_of(loaded.begin() + std::ptrdiff_t(kept), loaded.end(), [](uint8_t b) { return b != 0; }))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    const auto palette = common::loadPaletteFile(scratchFile());
    const auto screen = common::loadScreenFile(scratchFile());
    if (!palette || !screen) std::abort();
    checkPrefix(*palette, data, size);
    checkPrefix(*screen, data, size);
    const common::Palette six = common::sixBitPalette(*palette);
    if (std::any_of(six.begin(), six.end(), [](uint8_t b) { return b > 63; })) std::abort();
    return 0;
}
