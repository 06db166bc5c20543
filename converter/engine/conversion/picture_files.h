// One picture converted into the bytes of its outputs, as every front end
// writes them (quilconv, the converter page): the check that the picture's
// shape can be converted, the text and the preview, and the messages, which
// name the input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/picture_import.h"
#include "common/result.h"
#include "converter/engine/conversion/conversion.h"

namespace quilton::engine {

// The bytes of one input's outputs.
struct ConvertedFiles {
    std::string text;              // with the SAUCE record when asked for
    std::vector<uint8_t> preview;  // empty when none is asked for
};

// How the importer is to shape a picture for these settings.
common::ImportHeight importHeightFor(const ConversionSettings& settings);

// The picture has whole cell rows, no more than the importer's tallest, and
// every step's points and rectangles lie on it; otherwise an input failure.
common::Result<void> checkConvertible(const common::IndexedPicture& picture, const ConversionSettings& settings);

// Checks, converts and encodes; the preview only `withPreview`. A failure,
// also for want of memory, is named after `inputName`.
common::Result<ConvertedFiles> convertPicture(const common::IndexedPicture& picture, const Converter& converter,
                                              bool withPreview, std::string_view inputName);

// What a conversion that ran out of memory says, before the input's name.
inline constexpr std::string_view kOutOfMemoryMessage = "there is not enough memory to convert the picture";

}  // namespace quilton::engine
