#include "converter/batch/input_reading.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "converter/engine/options/options.h"

namespace quilton::batch {

namespace {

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

common::Result<common::IndexedPicture> readInputPicture(const std::string& input, bool tallRows) {
    const common::ImportHeight height = tallRows ? common::ImportHeight::KeepShape : common::ImportHeight::Screen;
    if (input != engine::kStandardStream) return common::importPicture(input, input, height);
    const std::string name(engine::kStandardInputName);
    const std::optional<std::vector<uint8_t>> bytes = ReadStandardInput();
    if (!bytes) return common::inputFailure(std::strerror(errno)).about(name);
    return common::importPictureBytes(*bytes, name, height);
}

}  // namespace quilton::batch
