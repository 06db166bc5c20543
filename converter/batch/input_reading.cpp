#include "converter/batch/input_reading.h"

#include <unistd.h>

#include <vector>

#include "common/stream_input.h"
#include "converter/engine/options/options.h"

namespace quilton::batch {

common::Result<common::IndexedPicture> readInputPicture(const std::string& input, common::ImportHeight height) {
    if (input != engine::kStandardStream) return common::importPicture(input, input, height);
    const std::string name(engine::kStandardInputName);
    const common::Result<std::vector<uint8_t>> bytes = common::readPictureStream(STDIN_FILENO, name);
    if (!bytes) return bytes.error();
    return common::importPictureBytes(*bytes, name, height);
}

}  // namespace quilton::batch
