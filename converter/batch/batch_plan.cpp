/*
 * Works out every output path before anything is converted. place runs twice: once for text (-o,
 * .ANS, beside the input by default) and once for previews (--preview, .png, not written without
 * the option). planBatch joins the two placements into one job per input, in input order, and
 * collects the folders to create without repeats. checkDistinct then refuses a plan in which two
 * jobs write one path, or an output resolves to an input. Every refusal is a usage failure.
 */
#include "converter/batch/batch_plan.h"

#include <algorithm>
#include <map>

namespace quilton::batch {

namespace {

namespace fs = std::filesystem;
using common::Result;
using engine::kStandardStream;

// The stem of the outputs named after an input.
std::string stemOf(const std::string& input) {
    // "pics/cat.png" gives "cat"; standard input takes a fixed stem.
    return input == kStandardStream ? std::string(engine::kStandardInputStem) : fs::path(input).stem().string();
}

bool namesAFolder(const std::string& target) {
    std::error_code ignored;
    // A trailing slash marks a folder even if it does not exist yet; a path that cannot be
    // inspected counts as not a folder.
    return fs::is_directory(target, ignored) || (!target.empty() && target.back() == '/');
}

// Where one kind of output of each input goes.
struct Placement {
    // One entry per input, in input order; nullopt means standard output for text, and no file for
    // a preview.
    std::vector<std::optional<fs::path>> paths;
    std::optional<fs::path> folderToMake;
};

// `given` is the option's value; `besideByDefault` says whether an input's
// output goes beside it without one (else it is not written).
Result<Placement> place(const std::vector<std::string>& inputs, const std::optional<std::string>& given,
                        const std::string& extension, const std::string& option, bool besideByDefault) {
    Placement placement;
    const bool several = inputs.size() > 1;
    // "-" as the option value sends the one input's output to standard output; every path is left
    // empty.
    if (given && *given == kStandardStream) {
        if (several) return common::usageFailure(option + " - takes one input; give a folder for several");
        placement.paths.assign(inputs.size(), std::nullopt);
        return placement;
    }
    std::error_code ignored;
    // With several inputs, an existing non-folder cannot take them all.
    if (given && several && fs::exists(*given, ignored) && !fs::is_directory(*given, ignored)) {
        return common::usageFailure(option + " " + *given + " is a file; several inputs need a folder");
    }
    // A folder for several inputs, or one named with a trailing slash, is made if it is missing.
    if (given && (several || namesAFolder(*given)) && !fs::exists(*given, ignored)) {
        placement.folderToMake = fs::path(*given);
    }
    for (const std::string& input : inputs) {
        const std::string file = stemOf(input) + extension;
        if (given) {
            // A single input with a plain path uses that path as given, e.g. -o out.ans; several
            // inputs give folder/stem, e.g. "out/cat.ANS", so inputs with one stem collide, which
            // checkDistinct reports.
            placement.paths.emplace_back(several || namesAFolder(*given) ? fs::path(*given) / file : fs::path(*given));
        } else if (besideByDefault && input != kStandardStream) {
            // "pics/cat.png" gives "pics/cat.ANS"; "cat.png" has an empty parent, giving
            // "cat.ANS".
            placement.paths.emplace_back(fs::path(input).parent_path() / file);
        } else {
            placement.paths.emplace_back(std::nullopt);
        }
    }
    return placement;
}

// Resolves . and .. and existing links, so that differently spelt paths to one file compare equal;
// if resolution yields nothing, the path is kept as given.
fs::path resolvedPath(const fs::path& path) {
    std::error_code ignored;
    const fs::path canonical = fs::weakly_canonical(path, ignored);
    return canonical.empty() ? path : canonical;
}

// No output written twice, none over an input.
Result<void> checkDistinct(const BatchPlan& plan) {
    // Each resolved input path maps to the input as typed, for the message.
    std::map<fs::path, std::string> inputs;
    for (const ConversionJob& job : plan.jobs) {
        if (job.input != kStandardStream) inputs.emplace(resolvedPath(job.input), job.input);
    }
    std::map<fs::path, std::string> outputs;
    for (const ConversionJob& job : plan.jobs) {
        // The text and preview of each job are checked against all inputs and against every output
        // placed so far, including the same job's other output.
        for (const auto& path : {job.text, job.preview}) {
            if (!path) continue;
            const fs::path key = resolvedPath(*path);
            if (inputs.count(key) != 0) {
                return common::usageFailure(path->string() + " would overwrite the input " + inputs[key]);
            }
            // A repeated key is not added; earlier then points at the first job that claimed the
            // path.
            const auto [earlier, added] = outputs.emplace(key, job.input);
            if (!added) {
                return common::usageFailure(job.input + " and " + earlier->second + " would both write " +
                                            path->string());
            }
        }
    }
    return {};
}

}  // namespace

std::string ConversionJob::inputName() const {
    return input == kStandardStream ? std::string(engine::kStandardInputName) : input;
}

Result<BatchPlan> planBatch(const engine::QuilconvOptions& options) {
    const Result<Placement> text = place(options.inputs, options.output, ".ANS", "-o", true);
    if (!text) return text.error();
    const Result<Placement> preview = place(options.inputs, options.preview, ".png", "--preview", false);
    if (!preview) return preview.error();

    BatchPlan plan;
    for (std::size_t i = 0; i < options.inputs.size(); ++i) {
        plan.jobs.push_back(ConversionJob{options.inputs[i], text->paths[i], preview->paths[i]});
    }
    // Both kinds may name one folder, e.g. -o out/ --preview out/; it is listed once.
    for (const auto& folder : {text->folderToMake, preview->folderToMake}) {
        const auto& made = plan.foldersToMake;
        if (folder && std::find(made.begin(), made.end(), *folder) == made.end()) plan.foldersToMake.push_back(*folder);
    }
    if (Result<void> distinct = checkDistinct(plan); !distinct) return distinct.error();
    return plan;
}

}  // namespace quilton::batch
