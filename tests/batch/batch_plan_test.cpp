// Where outputs go, and the batches refused before anything is written.
#include <gtest/gtest.h>

#include <fstream>

#include "converter/batch/batch_plan.h"
#include "tests/support/failure_message.h"
#include "tests/support/process_run.h"

namespace quilton::batch {
namespace {

namespace fs = std::filesystem;
using engine::QuilconvOptions;

// Only the inputs, the output and the preview are set; every other option keeps QuilconvOptions'
// defaults.
QuilconvOptions With(std::vector<std::string> inputs, std::optional<std::string> output,
                     std::optional<std::string> preview = std::nullopt) {
    QuilconvOptions options;
    options.inputs = std::move(inputs);
    options.output = std::move(output);
    options.preview = std::move(preview);
    return options;
}

// Without an output, the text goes beside its input with .ANS. With one output file and one input,
// the output and preview paths are used exactly as given. With several inputs, the output is a
// folder and each name comes from its input's stem.
TEST(PlanBatch, OutputsGoBesideTheInputsIntoAFileOrIntoAFolder) {
    quiltest::ScratchFolder folder("plan");
    const std::string pics = (folder.path() / "pics").string();
    fs::create_directories(pics);
    const std::string out = (folder.path() / "out").string();

    // Jobs follow the order of the inputs: jobs[0] is for a.png and jobs[1] is for "-".
    const auto beside = planBatch(With({pics + "/a.png", "-"}, std::nullopt));
    ASSERT_TRUE(beside) << beside.error().message;
    EXPECT_EQ(*beside->jobs[0].text, fs::path(pics) / "a.ANS");
    EXPECT_FALSE(beside->jobs[1].text) << "standard input's text goes to standard output";
    EXPECT_FALSE(beside->jobs[0].preview);

    const auto file = planBatch(With({pics + "/a.png"}, out + ".txt", out + ".png"));
    ASSERT_TRUE(file) << file.error().message;
    EXPECT_EQ(*file->jobs[0].text, fs::path(out + ".txt"));
    EXPECT_EQ(*file->jobs[0].preview, fs::path(out + ".png"));

    // The text output and the preview both name the same folder, so out is listed only once among
    // the folders to make. Standard input's job is named stdin.
    const auto several = planBatch(With({pics + "/a.png", pics + "/b.gif", "-"}, out, out));
    ASSERT_TRUE(several) << several.error().message;
    EXPECT_EQ(*several->jobs[1].text, fs::path(out) / "b.ANS");
    EXPECT_EQ(*several->jobs[2].text, fs::path(out) / "stdin.ANS");
    EXPECT_EQ(*several->jobs[1].preview, fs::path(out) / "b.png");
    EXPECT_EQ(several->foldersToMake, std::vector<fs::path>{fs::path(out)}) << "made once for both";

    // pics already exists as a folder, so even a single input's text goes into it rather than
    // replacing it.
    const auto intoFolder = planBatch(With({pics + "/a.png"}, pics));
    ASSERT_TRUE(intoFolder);
    EXPECT_EQ(*intoFolder->jobs[0].text, fs::path(pics) / "a.ANS");
}

// Every case must fail before anything is written, and its failure message must contain the given
// fragment.
TEST(PlanBatch, RefusesToWriteAnOutputTwiceOrOverAnInput) {
    quiltest::ScratchFolder folder("plan_refused");
    const std::string dir = folder.path().string();
    std::ofstream(folder.path() / "taken.ans") << "x";
    // In the first case, a.png and sub/a.gif both map to out/a.ANS. In the second, the preview
    // folder dir turns a.png's preview into dir/a.png, which is that input itself. In the last,
    // the output names the input.
    const std::pair<QuilconvOptions, std::string> cases[] = {
        {With({dir + "/a.png", dir + "/sub/a.gif"}, dir + "/out"), "would both write"},
        {With({dir + "/a.png", dir + "/b.png"}, std::nullopt, dir), "would overwrite the input " + dir + "/a.png"},
        {With({dir + "/a.png", dir + "/b.png"}, "-"), "-o - takes one input"},
        {With({dir + "/a.png", dir + "/b.png"}, dir + "/taken.ans"), "is a file; several inputs need a folder"},
        {With({dir + "/a.png"}, dir + "/a.png"), "would overwrite the input"},
    };
    for (const auto& [options, message] : cases) {
        const common::Result<BatchPlan> result = planBatch(options);
        // The expected fragment doubles as the explanation when a case is wrongly accepted.
        EXPECT_FALSE(result) << message;
        EXPECT_NE(quiltest::FailureMessage(result).find(message), std::string::npos)
            << quiltest::FailureMessage(result);
    }
}

}  // namespace
}  // namespace quilton::batch
