// quilconv's command line: the inputs, the stages' steps in the order given,
// the matcher, and what is written. Parsing checks everything that can be
// checked before a picture is read, so that a bad command line writes nothing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "converter/batch/conversion.h"
#include "converter/batch/sauce.h"

namespace quilton::batch {

inline constexpr const char* kStandardStream = "-";

struct QuilconvOptions {
    std::vector<std::string> inputs;
    std::optional<std::string> output;   // -o
    std::optional<std::string> preview;  // --preview
    int previewCellWidth = 8;
    ConversionSettings conversion;
    bool unicode = false;
    std::optional<SauceFields> sauce;
    bool tallRows = false;  // --rows auto
    int jobs = 0;           // 0: one per core
    bool help = false;
};

struct OptionsParse {
    std::optional<QuilconvOptions> options;
    std::string error;
};

// The arguments after the program name.
OptionsParse ParseQuilconvOptions(std::span<const std::string> args);

extern const char* const kQuilconvUsage;

}  // namespace quilton::batch
