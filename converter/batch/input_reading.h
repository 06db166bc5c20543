// Reading one input picture for a conversion through the picture importer:
// a file, or standard input. The picture arrives 320 pixels wide with its
// palette; a 320 x 200 indexed picture keeps its exact pixels.
#pragma once

#include <string>

#include "common/picture_import.h"
#include "common/result.h"

namespace quilton::batch {

// `input` is a path, or "-" for standard input; `height` says whether a tall
// picture keeps its shape at 320 pixels wide or is fitted to the 320 x 200
// screen. A failure names the input.
common::Result<common::IndexedPicture> readInputPicture(const std::string& input, common::ImportHeight height);

}  // namespace quilton::batch
