#include "converter/batch/batch_runner.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>

#include "common/picture_import.h"
#include "converter/ansi/scan.h"
#include "converter/batch/input_reading.h"
#include "converter/batch/output_files.h"
#include "converter/batch/preview.h"
#include "converter/batch/progress.h"

namespace quilton::batch {

namespace {

constexpr int kCellHeightPixels = 8;
constexpr int kScreenRows = 200;
// The importer's tallest picture; coordinates stay 16-bit.
constexpr int kMostRows = common::kMaxKeepShapeRows;

// Failures name the input they belong to.
[[noreturn]] void Fail(const ConversionJob& job, const std::string& what) {
    throw std::runtime_error(job.input + ": " + what);
}

void CheckShape(const ConversionJob& job, const SourcePicture& picture, const QuilconvOptions& options) {
    const int rows = int(picture.pixels.size() / std::size_t(kCellColumns * 4));
    if (rows % kCellHeightPixels != 0 || rows < kScreenRows || rows > kMostRows) {
        Fail(job, "a picture " + std::to_string(rows) + " pixels high cannot be converted");
    }
    for (const Step& step : options.conversion.steps) {
        if (auto misfit = StepMisfit(step, rows)) Fail(job, *misfit);
    }
}

std::string TextFile(const Conversion& conversion, const QuilconvOptions& options) {
    std::string text = ConversionText(conversion, options.conversion.columns, options.unicode);
    if (options.sauce) {
        text +=
            SauceRecord(*options.sauce, uint32_t(text.size()), conversion.rows, options.conversion.brightBackgrounds);
    }
    return text;
}

void WriteOutputs(const ConversionJob& job, const ConvertedFiles& files) {
    if (job.preview) {
        const std::string_view bytes(reinterpret_cast<const char*>(files.preview.data()), files.preview.size());
        if (std::string error = WriteFileWhole(*job.preview, bytes); !error.empty()) Fail(job, error);
    }
    const std::string error = job.text ? WriteFileWhole(*job.text, files.text) : WriteStandardOutput(files.text);
    if (!error.empty()) Fail(job, error);
}

void RunJob(const ConversionJob& job, const QuilconvOptions& options, const Converter& converter, Progress& progress,
            std::atomic<bool>& anyFailed) {
    try {
        WriteOutputs(job, ConvertInput(job, options, converter));
    } catch (const std::bad_alloc&) {
        anyFailed = true;
        progress.failed(job.input + ": there is not enough memory to convert the picture");
    } catch (const std::exception& error) {
        anyFailed = true;
        progress.failed(error.what());
    }
    progress.finished();
}

int ThreadsFor(const QuilconvOptions& options, std::size_t jobs) {
    const int wanted = options.jobs > 0 ? options.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    return std::max(1, std::min(wanted, int(jobs)));
}

}  // namespace

ConvertedFiles ConvertInput(const ConversionJob& job, const QuilconvOptions& options, const Converter& converter) {
    InputRead read = ReadInputPicture(job.input, options.tallRows);
    if (!read.picture) throw std::runtime_error(read.error);
    CheckShape(job, *read.picture, options);
    const Conversion conversion = converter.convert(*read.picture);
    ConvertedFiles files;
    files.text = TextFile(conversion, options);
    if (job.preview) files.preview = EncodePreviewPng(RenderCells(conversion.cells, options.previewCellWidth));
    return files;
}

int RunBatch(const BatchPlan& plan, const QuilconvOptions& options, std::FILE* messages) {
    const Converter converter(options.conversion);
    const bool bar = plan.jobs.size() > 1 && ::isatty(::fileno(messages)) != 0;
    Progress progress(messages, plan.jobs.size(), bar);
    std::atomic<bool> anyFailed{false};
    const int threads = ThreadsFor(options, plan.jobs.size());
    if (threads == 1) {
        for (const ConversionJob& job : plan.jobs) RunJob(job, options, converter, progress, anyFailed);
    } else {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&] {
                for (std::size_t i = next++; i < plan.jobs.size(); i = next++) {
                    RunJob(plan.jobs[i], options, converter, progress, anyFailed);
                }
            });
        }
        for (std::thread& worker : workers) worker.join();
    }
    return anyFailed ? 1 : 0;
}

}  // namespace quilton::batch
