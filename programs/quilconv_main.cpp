// quilconv: converts pictures to ANSI text pictures in a batch, with no window
// and no virtual PC. Status 0: all converted; 1: some input failed; 2: a bad
// command line, before anything is written.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "converter/batch/batch_plan.h"
#include "converter/batch/batch_runner.h"
#include "converter/batch/options.h"

namespace {

constexpr int kUsageStatus = 2;

int UsageError(const std::string& message) {
    std::fprintf(stderr, "quilconv: %s\n(quilconv --help shows every option)\n", message.c_str());
    return kUsageStatus;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quilton::batch;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const OptionsParse parse = ParseQuilconvOptions(args);
    if (!parse.options) return UsageError(parse.error);
    const QuilconvOptions& options = *parse.options;
    if (options.help) {
        std::fputs(kQuilconvUsage, stdout);
        return 0;
    }
    const PlanResult planned = PlanBatch(options);
    if (!planned.plan) return UsageError(planned.error);
    for (const std::filesystem::path& folder : planned.plan->foldersToMake) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) return UsageError("cannot make the folder " + folder.string() + ": " + error.message());
    }
    return RunBatch(*planned.plan, options, stderr);
}
