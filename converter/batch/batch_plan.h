// Where each input's outputs go, worked out before anything is converted:
// the text file (or standard output) and the preview, with the checks that
// keep a batch from writing one output twice or over an input.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "converter/engine/options/options.h"

namespace quilton::batch {

struct ConversionJob {
    std::string input;                          // as given; "-" for standard input
    std::optional<std::filesystem::path> text;  // nothing: standard output
    std::optional<std::filesystem::path> preview;

    // The input as messages name it.
    std::string inputName() const;
};

struct BatchPlan {
    std::vector<ConversionJob> jobs;
    std::vector<std::filesystem::path> foldersToMake;
};

// A plan that cannot be carried out is a usage failure.
common::Result<BatchPlan> planBatch(const engine::QuilconvOptions& options);

}  // namespace quilton::batch
