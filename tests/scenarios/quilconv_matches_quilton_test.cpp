// quilconv against QUILTON itself: the same choices given as options and made
// with the mouse and keys in a whole run give the same QUIL.ANS, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/process_run.h"
#include "tests/support/quilton_drive.h"

namespace {

using namespace quiltest;

// corpusPicture, when set, names a NAME.SCR and NAME.PAL pair among what make_corpus writes into
// corpus. They are copied in as QUILTON.SCR and QUILTON.PAL.
struct ChoiceCase {
    const char* name;
    std::vector<std::string> options;
    const char* corpusPicture = nullptr;  // a picture of the quality corpus instead of the sample
};

// Lets gtest print a case by its name instead of by its bytes.
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

// Each option is wrapped in single quotes with a space before it, so {"--zoom", "2@37,21"} gives "
// '--zoom' '2@37,21'", appended directly after the output name. No options give an empty string.
std::string Quoted(const std::vector<std::string>& options) {
    std::string line;
    for (const std::string& option : options) line += " '" + option + "'";
    return line;
}

class SameChoices : public testing::TestWithParam<ChoiceCase> {};

TEST_P(SameChoices, GiveTheSameOutputAsTheInteractiveRun) {
    const ChoiceCase& c = GetParam();
    ScratchFolder folder(std::string("same_") + c.name);
    if (c.corpusPicture != nullptr) {
        ASSERT_EQ(RunProgram(folder.path(), "make_corpus", "corpus").status, 0);
        fs::copy_file(folder / "corpus" / (std::string(c.corpusPicture) + ".SCR"), folder / "QUILTON.SCR");
        fs::copy_file(folder / "corpus" / (std::string(c.corpusPicture) + ".PAL"), folder / "QUILTON.PAL");
    } else {
        folder.AddSamplePicture();
    }
    // The same options become a script of mouse and key steps for the interactive run. That run
    // writes QUIL.ANS into the folder, while quilconv writes batch.ans from the same QUILTON.SCR.
    WriteFile(folder / "s.txt", QuiltonScriptFor(c.options).text());

    const ProcessResult interactive = RunQuilpc(folder.path(), "--headless --script s.txt QUILTON");
    const ProcessResult batch = RunProgram(folder.path(), "quilconv", "QUILTON.SCR -o batch.ans" + Quoted(c.options));

    ASSERT_EQ(interactive.status, 0) << interactive.err;
    ASSERT_EQ(batch.status, 0) << batch.err;
    const std::string expected = ReadFile(folder / "QUIL.ANS");
    // 25 × 79 = 1975 bytes is a floor that an empty or cut-short QUIL.ANS would not reach.
    ASSERT_GT(expected.size(), 25u * 79u) << "every cell is written";
    EXPECT_TRUE(ReadFile(folder / "batch.ans") == expected);
    // For the sample with options, the result must differ from the golden conversion made with
    // none. Otherwise equal outputs could come from options both runs ignore.
    if (!c.options.empty() && c.corpusPicture == nullptr) {
        EXPECT_FALSE(expected == ReadFile(SourceDir() / "tests" / "scenarios" / "expected" / "sample_next_shade.ans"))
            << "the choices change the picture";
    }
}

// Repeated options, as in level_twice_same and zoom_3x_then_4x, must give the same result in both
// runs. The lambda makes each case's name the test's suffix, so the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Quilconv, SameChoices,
    testing::Values(
        ChoiceCase{"no_options", {}}, ChoiceCase{"level", {"--level", "5,-3,12"}},
        ChoiceCase{"level_thresh_level_mono", {"--level", "3,3,3", "--thresh", "--level=-2,0,4", "--mono"}},
        ChoiceCase{"level_twice_same", {"--level", "60,1,1", "--level", "60,1,1"}},
        ChoiceCase{"zoom_2x", {"--zoom", "2@37,21"}},
        ChoiceCase{"zoom_3x_then_4x", {"--zoom", "3x@100,60", "--zoom", "4@240,150"}},
        ChoiceCase{"rescale", {"--rescale", "10,20,100,90:300,190,150,100"}},
        ChoiceCase{"median_brite", {"--median", "--brite"}}, ChoiceCase{"blend_4x4", {"--blend", "--4x4"}},
        ChoiceCase{"fill", {"--fill", "blue@10,100"}},
        ChoiceCase{"boxes", {"--box", "2@100,100,150,150", "--box", "white@300,10,20,40"}},
        ChoiceCase{"polyline", {"--line", "14@50,150,100,150,120,40,0,199"}},
        ChoiceCase{"half_block_style", {"--style", "half"}},
        ChoiceCase{"every_stage",
                   {"--thresh", "--zoom", "2@40,30", "--median", "--fill", "1@5,5", "--box", "12@0,0,30,30", "--line",
                    "10@0,199,319,0", "--style", "half"}},
        ChoiceCase{
            "shapes_paint", {"--fill", "red@5,195", "--fill", "yellow@200,150", "--line", "0@0,0,319,199"}, "shapes"},
        ChoiceCase{"line_art_filters", {"--mono", "--rescale", "0,0,160,100:0,0,319,199", "--blend"}, "lineart"}),
    [](const testing::TestParamInfo<ChoiceCase>& param) { return std::string(param.param.name); });

}  // namespace
