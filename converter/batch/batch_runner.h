// A batch: each input read, converted and written on its own, several at a
// time on worker threads; a failed input is reported by name and the others
// go on.
#pragma once

#include <cstdio>

#include "common/result.h"
#include "converter/batch/batch_plan.h"
#include "converter/engine/conversion/conversion.h"
#include "converter/engine/conversion/picture_files.h"
#include "converter/engine/options/options.h"

namespace quilton::batch {

using engine::ConvertedFiles;

// Everything one input needs done, short of writing: read, fit, convert and
// encode. A failure names the input.
common::Result<ConvertedFiles> convertInput(const ConversionJob& job, const engine::Converter& converter);

// Returns the exit status: 0 when every input was converted, 1 otherwise.
// Messages and the progress bar go to `messages`.
int runBatch(const BatchPlan& plan, const engine::QuilconvOptions& options, std::FILE* messages);

}  // namespace quilton::batch
