#include "converter/batch/input_reading.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "common/picture_import.h"
#include "converter/batch/options.h"

namespace quilton::batch {

namespace {

constexpr const char* kStandardInputName = "standard input";

// All of standard input; nothing when it cannot be read.
std::optional<std::vector<uint8_t>> ReadStandardInput() {
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return bytes;
        bytes.insert(bytes.end(), block, block + got);
    }
}

}  // namespace

InputRead ReadInputPicture(const std::string& input, bool tallRows) {
    const common::ImportHeight height = tallRows ? common::ImportHeight::KeepShape : common::ImportHeight::Screen;
    common::ImportResult imported;
    if (input == kStandardStream) {
        const std::optional<std::vector<uint8_t>> bytes = ReadStandardInput();
        if (!bytes) return InputRead{std::nullopt, std::string(kStandardInputName) + ": " + std::strerror(errno)};
        imported = common::importPictureBytes(*bytes, kStandardInputName, height);
    } else {
        imported = common::importPicture(input, input, height);
    }
    if (!imported.picture) return InputRead{std::nullopt, imported.error};
    SourcePicture picture;
    picture.pixels = std::move(imported.picture->pixels);
    picture.palette = imported.picture->palette;
    return InputRead{std::move(picture), {}};
}

}  // namespace quilton::batch
