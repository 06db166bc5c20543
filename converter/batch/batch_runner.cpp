#include "converter/batch/batch_runner.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>

#include "converter/batch/input_reading.h"
#include "converter/batch/output_files.h"
#include "converter/batch/progress.h"
#include "converter/engine/picture/picture_geometry.h"

namespace quilton::batch {

namespace {

using common::Result;

// A picture of this many rows can be converted: whole cell rows, at least the
// screen's, at most the importer's tallest (coordinates stay 16-bit).
bool convertibleHeight(int rows) {
    return rows % engine::kCellHeight == 0 && rows >= common::kScreenHeight && rows <= common::kMaxKeepShapeRows;
}

Result<void> checkShape(const common::IndexedPicture& picture, const engine::ConversionSettings& settings) {
    const int rows = engine::pictureRows(picture.pixels);
    if (!convertibleHeight(rows)) {
        return common::inputFailure("a picture " + std::to_string(rows) + " pixels high cannot be converted");
    }
    for (const engine::Step& step : settings.steps) {
        if (Result<void> fits = engine::checkStepFits(step, rows); !fits) return fits;
    }
    return {};
}

// The text and the preview, both or neither.
Result<void> writeOutputs(const ConversionJob& job, const ConvertedFiles& files) {
    OutputSet outputs;
    if (job.text) {
        outputs.addFile(*job.text, files.text);
    } else {
        outputs.addStandardOutput(files.text);
    }
    if (job.preview) {
        outputs.addFile(*job.preview,
                        std::string_view(reinterpret_cast<const char*>(files.preview.data()), files.preview.size()));
    }
    return outputs.write();
}

Result<void> convertAndWrite(const ConversionJob& job, const engine::Converter& converter) {
    Result<ConvertedFiles> files = convertInput(job, converter);
    if (!files) return files.error();
    if (Result<void> written = writeOutputs(job, *files); !written) return written.error().about(job.inputName());
    return {};
}

void runJob(const ConversionJob& job, const engine::Converter& converter, Progress& progress,
            std::atomic<bool>& anyFailed) {
    Result<void> done;
    try {
        done = convertAndWrite(job, converter);
    } catch (const std::bad_alloc&) {
        done = common::Failure{common::FailureKind::OutOfMemory, "there is not enough memory to convert the picture"}
                   .about(job.inputName());
    }
    if (!done) {
        anyFailed = true;
        progress.failed(done.error().message);
    }
    progress.finished();
}

int threadsFor(const engine::QuilconvOptions& options, std::size_t jobs) {
    const int wanted = options.jobs > 0 ? options.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    return std::max(1, std::min(wanted, int(jobs)));
}

}  // namespace

Result<ConvertedFiles> convertInput(const ConversionJob& job, const engine::Converter& converter) {
    const Result<common::IndexedPicture> picture = readInputPicture(job.input, converter.settings().tallRows);
    if (!picture) return picture.error();
    if (Result<void> fits = checkShape(*picture, converter.settings()); !fits)
        return fits.error().about(job.inputName());
    const engine::Conversion conversion = converter.convert(*picture);
    ConvertedFiles files;
    files.text = converter.text(conversion);
    if (job.preview) {
        Result<std::vector<uint8_t>> preview = converter.preview(conversion);
        if (!preview) return preview.error().about(job.inputName());
        files.preview = std::move(*preview);
    }
    return files;
}

int runBatch(const BatchPlan& plan, const engine::QuilconvOptions& options, std::FILE* messages) {
    const engine::Converter converter(options.conversion);
    const bool bar = plan.jobs.size() > 1 && ::isatty(::fileno(messages)) != 0;
    Progress progress(messages, plan.jobs.size(), bar);
    std::atomic<bool> anyFailed{false};
    const int threads = threadsFor(options, plan.jobs.size());
    if (threads == 1) {
        for (const ConversionJob& job : plan.jobs) runJob(job, converter, progress, anyFailed);
    } else {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&] {
                for (std::size_t i = next++; i < plan.jobs.size(); i = next++) {
                    runJob(plan.jobs[i], converter, progress, anyFailed);
                }
            });
        }
        for (std::thread& worker : workers) worker.join();
    }
    return anyFailed ? 1 : 0;
}

}  // namespace quilton::batch
