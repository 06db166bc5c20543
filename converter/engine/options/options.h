// quilconv's command line: the inputs, where the outputs go, and the one
// settings value that decides what every conversion writes. Parsing checks
// everything that can be checked before a picture is read, so that a bad
// command line writes nothing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "converter/engine/conversion/conversion.h"

namespace quilton::engine {

// "-" as an input or output: standard input or standard output. Messages call
// standard input by its name; the outputs made of it are named after its stem.
inline constexpr std::string_view kStandardStream = "-";
inline constexpr std::string_view kStandardInputName = "standard input";
inline constexpr std::string_view kStandardInputStem = "stdin";

struct QuilconvOptions {
    std::vector<std::string> inputs;
    std::optional<std::string> output;   // -o
    std::optional<std::string> preview;  // --preview
    int jobs = 0;                        // 0: one per core
    bool help = false;
    bool version = false;
    ConversionSettings conversion;
};

// The arguments after the program name; a bad line is a usage failure.
common::Result<QuilconvOptions> parseQuilconvOptions(std::span<const std::string> args);

}  // namespace quilton::engine
