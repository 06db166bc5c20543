// A batch: each input read, converted and written on its own, several at a
// time on worker threads; a failed input is reported by name and the others
// go on.
#pragma once

#include <cstdio>

#include "converter/batch/batch_plan.h"
#include "converter/batch/conversion.h"
#include "converter/batch/options.h"

namespace quilton::batch {

// The bytes of one input's outputs.
struct ConvertedFiles {
    std::string text;              // with the SAUCE record when asked for
    std::vector<uint8_t> preview;  // empty when none is asked for
};

// Everything one input needs done, short of writing: read, fit, convert and
// encode. Throws std::runtime_error naming what failed.
ConvertedFiles ConvertInput(const ConversionJob& job, const QuilconvOptions& options, const Converter& converter);

// Returns the exit status: 0 when every input was converted, 1 otherwise.
// Messages and the progress bar go to `messages`.
int RunBatch(const BatchPlan& plan, const QuilconvOptions& options, std::FILE* messages);

}  // namespace quilton::batch
