// quilconv: converts pictures to ANSI text pictures in a batch, with no window
// and no virtual PC. Status 0: all converted; 1: some input failed; 2: a bad
// command line, before anything is written.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/version.h"
#include "converter/batch/batch_plan.h"
#include "converter/batch/batch_runner.h"
#include "converter/engine/options/option_help.h"
#include "converter/engine/options/options.h"

namespace {

constexpr int kUsageStatus = 2;

int UsageError(const std::string& message) {
    std::fprintf(stderr, "quilconv: %s\n(quilconv --help shows every option)\n", message.c_str());
    return kUsageStatus;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quilton;
    const std::vector<std::string> args(argv + 1, argv + argc);
    common::Result<engine::QuilconvOptions> options = engine::parseQuilconvOptions(args);
    if (!options) return UsageError(options.error().message);
    if (options->help) {
        std::fputs(engine::quilconvUsage().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("quilconv %s\n", std::string(common::kVersion).c_str());
        return 0;
    }
    const common::Result<batch::BatchPlan> plan = batch::planBatch(*options);
    if (!plan) return UsageError(plan.error().message);
    // Text for a terminal is what the terminal can show, unless asked otherwise.
    const bool toTerminal =
        std::any_of(plan->jobs.begin(), plan->jobs.end(), [](const batch::ConversionJob& job) { return !job.text; }) &&
        ::isatty(STDOUT_FILENO) != 0;
    if (toTerminal && !options->conversion.encoding) options->conversion.encoding = engine::TextEncoding::Utf8;
    for (const std::filesystem::path& folder : plan->foldersToMake) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) return UsageError("cannot make the folder " + folder.string() + ": " + error.message());
    }
    return batch::runBatch(*plan, *options, stderr);
}
