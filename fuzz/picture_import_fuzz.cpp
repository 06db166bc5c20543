// Fuzz target for the picture importer: any bytes, read as a picture fitted
// to the screen and as a picture that keeps its shape. A result is either a
// whole picture or a one-line message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "common/picture_import.h"

namespace {

void check(const common::Result<common::IndexedPicture>& result) {
    if (result) {
        const common::IndexedPicture& picture = *result;
        const bool whole = picture.width == common::kScreenWidth && picture.height >= common::kScreenHeight &&
                           picture.height % 8 == 0 &&
                           picture.pixels.size() == std::size_t(picture.width) * std::size_t(picture.height);
        if (!whole) std::abort();
        for (uint8_t component : picture.palette)
            if (component > 63) std::abort();
    } else if (result.error().message.empty() || result.error().message.find('\n') != std::string::npos) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    check(common::importPictureBytes(bytes, "FUZZ", common::ImportHeight::Screen));
    check(common::importPictureBytes(bytes, "FUZZ", common::ImportHeight::KeepShape));
    return 0;
}
