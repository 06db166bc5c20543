/*
 * Carries out a plan with one Converter, built from the options and shared by every job. Jobs run
 * either in a loop on the calling thread or on worker threads that draw job indices from a shared
 * atomic counter. Each job reads and converts its input through convertInput, then writes its
 * outputs together. A failure, including running out of memory, is reported through Progress and
 * sets a shared flag while the other jobs go on. The exit status comes from that flag.
 */
#include "converter/batch/batch_runner.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>

#include "converter/batch/input_reading.h"
#include "converter/batch/output_files.h"
#include "converter/batch/progress.h"

namespace quilton::batch {

namespace {

using common::Result;

// The text and the preview, both or neither.
Result<void> writeOutputs(const ConversionJob& job, const ConvertedFiles& files) {
    // The text and the preview are gathered into one OutputSet and written together by its write.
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
    // Write failures get the input's name here.
    if (Result<void> written = writeOutputs(job, *files); !written) return written.error().about(job.inputName());
    return {};
}

void runJob(const ConversionJob& job, const engine::Converter& converter, Progress& progress,
            std::atomic<bool>& anyFailed) {
    Result<void> done;
    try {
        done = convertAndWrite(job, converter);
    } catch (const std::bad_alloc&) {
        done = common::Failure{common::FailureKind::OutOfMemory, std::string(engine::kOutOfMemoryMessage)}.about(
            job.inputName());
    }
    if (!done) {
        anyFailed = true;
        progress.failed(done.error().message);
    }
    // Called for every job, failed or not, so the count of finished jobs reaches the total.
    progress.finished();
}

int threadsFor(const engine::QuilconvOptions& options, std::size_t jobs) {
    // A jobs option above 0 is used as given; otherwise the hardware's thread count, which may be
    // reported as 0, hence at least 1. The result is capped by the job count: 3 jobs on 8 cores
    // run 3 threads.
    const int wanted = options.jobs > 0 ? options.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    return std::max(1, std::min(wanted, int(jobs)));
}

}  // namespace

Result<ConvertedFiles> convertInput(const ConversionJob& job, const engine::Converter& converter) {
    const Result<common::IndexedPicture> picture =
        readInputPicture(job.input, engine::importHeightFor(converter.settings()));
    if (!picture) return picture.error();
    return engine::convertPicture(*picture, converter, job.preview.has_value(), job.inputName());
}

int runBatch(const BatchPlan& plan, const engine::QuilconvOptions& options, std::FILE* messages) {
    const engine::Converter converter(options.conversion);
    // The bar is drawn only for several jobs and when messages go to a terminal.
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
                // Each next++ hands out a distinct index, and a worker stops at the first index
                // past the end; jobs may finish in any order.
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
