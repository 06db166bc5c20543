#include "converter/batch/batch_plan.h"

#include <algorithm>
#include <map>

namespace quilton::batch {

namespace {

namespace fs = std::filesystem;

constexpr const char* kStandardInputName = "stdin";

PlanResult Failure(std::string error) { return PlanResult{std::nullopt, std::move(error)}; }

std::string NameOf(const std::string& input) {
    return input == kStandardStream ? kStandardInputName : fs::path(input).stem().string();
}

bool NamesAFolder(const std::string& target) {
    std::error_code ignored;
    return fs::is_directory(target, ignored) || (!target.empty() && target.back() == '/');
}

// Where one kind of output of each input goes. `given` is the option's value;
// `beside` says where it goes without one (nothing: not written).
struct Placement {
    std::vector<std::optional<fs::path>> paths;
    std::optional<fs::path> folderToMake;
    std::string error;
};

Placement Place(const std::vector<std::string>& inputs, const std::optional<std::string>& given,
                const std::string& extension, const std::string& option, bool besideByDefault) {
    Placement placement;
    const bool several = inputs.size() > 1;
    if (given && *given == kStandardStream) {
        if (several) placement.error = option + " - takes one input; give a folder for several";
        placement.paths.assign(inputs.size(), std::nullopt);
        return placement;
    }
    if (given && several) {
        std::error_code ignored;
        if (fs::exists(*given, ignored) && !fs::is_directory(*given, ignored)) {
            placement.error = option + " " + *given + " is a file; several inputs need a folder";
            return placement;
        }
        if (!fs::exists(*given, ignored)) placement.folderToMake = fs::path(*given);
    }
    for (const std::string& input : inputs) {
        const std::string file = NameOf(input) + extension;
        if (given) {
            placement.paths.emplace_back(several || NamesAFolder(*given) ? fs::path(*given) / file : fs::path(*given));
        } else if (besideByDefault && input != kStandardStream) {
            placement.paths.emplace_back(fs::path(input).parent_path() / file);
        } else {
            placement.paths.emplace_back(std::nullopt);
        }
    }
    return placement;
}

fs::path Canonical(const fs::path& path) {
    std::error_code ignored;
    const fs::path canonical = fs::weakly_canonical(path, ignored);
    return canonical.empty() ? path : canonical;
}

// No output written twice, none over an input.
std::string CheckDistinct(const BatchPlan& plan) {
    std::map<fs::path, std::string> inputs;
    for (const ConversionJob& job : plan.jobs) {
        if (job.input != kStandardStream) inputs.emplace(Canonical(job.input), job.input);
    }
    std::map<fs::path, std::string> outputs;
    for (const ConversionJob& job : plan.jobs) {
        for (const auto& path : {job.text, job.preview}) {
            if (!path) continue;
            const fs::path key = Canonical(*path);
            if (inputs.count(key) != 0) return path->string() + " would overwrite the input " + inputs[key];
            const auto [earlier, added] = outputs.emplace(key, job.input);
            if (!added) return job.input + " and " + earlier->second + " would both write " + path->string();
        }
    }
    return {};
}

}  // namespace

PlanResult PlanBatch(const QuilconvOptions& options) {
    const Placement text = Place(options.inputs, options.output, ".ANS", "-o", true);
    if (!text.error.empty()) return Failure(text.error);
    const Placement preview = Place(options.inputs, options.preview, ".png", "--preview", false);
    if (!preview.error.empty()) return Failure(preview.error);

    BatchPlan plan;
    for (std::size_t i = 0; i < options.inputs.size(); ++i) {
        plan.jobs.push_back(ConversionJob{options.inputs[i], text.paths[i], preview.paths[i]});
    }
    for (const auto& folder : {text.folderToMake, preview.folderToMake}) {
        const auto& made = plan.foldersToMake;
        if (folder && std::find(made.begin(), made.end(), *folder) == made.end()) plan.foldersToMake.push_back(*folder);
    }
    if (std::string error = CheckDistinct(plan); !error.empty()) return Failure(error);
    return PlanResult{plan, {}};
}

}  // namespace quilton::batch
