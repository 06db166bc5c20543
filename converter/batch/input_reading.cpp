/*
 * "-" is read from standard input through the stream importer under the standard input's name; any
 * other input is imported as a file and named by its path.
 */
#include "converter/batch/input_reading.h"

#include <unistd.h>

#include "converter/engine/options/options.h"

namespace quilton::batch {

common::Result<common::IndexedPicture> readInputPicture(const std::string& input, common::ImportHeight height) {
    if (input != engine::kStandardStream) return common::importPicture(input, input, height);
    return common::importPictureStream(STDIN_FILENO, engine::kStandardInputName, height);
}

}  // namespace quilton::batch
