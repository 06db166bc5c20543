// Whole runs of QUILTON through quilpc and a script: the shortest road to
// QUIL.ANS, Quit, and what the reduction leaves on the screen.
#include <gtest/gtest.h>

#include <string>

#include "converter/engine/colour/base_colours.h"
#include "tests/support/bar_clicks.h"
#include "tests/support/expected_output.h"
#include "tests/support/process_run.h"

namespace {

using namespace quiltest;

TEST(QuiltonRun, NextEverywhereWritesTheConvertedPictureAndListsIt) {
    ScratchFolder folder("run_next");
    folder.AddSamplePicture();
    Script script;
    // Next on each of the four bars, then Shade on the last bar writes the output; "text
    // final.txt" then saves the text screen as seen after the run.
    script.line("key space").Click(kColorNext).Click(kScaleNext).Click(kFilterNext).Click(kPaintNext).Click(kScanShade);
    script.line("text final.txt");
    WriteFile(folder / "s.txt", script.text());

    const ProcessResult run = RunQuilpc(folder.path(), "--headless --script s.txt QUILTON");

    ASSERT_EQ(run.status, 0) << run.err;
    const std::string written = ReadFile(folder / "QUIL.ANS");
    EXPECT_EQ(written, ExpectedSampleOutput(1));
    // Comparing against the stored file as well catches a change that moves the program and
    // ExpectedSampleOutput together.
    EXPECT_EQ(written, ReadFile(SourceDir() / "tests" / "scenarios" / "expected" / "sample_next_shade.ans"))
        << "the golden file of this run changed";
    // The listing and the final message reach the terminal.
    EXPECT_NE(run.out.find("QUIL.ANS file created.      Thanks for using Quilton!"), std::string::npos);
    const std::string screen = ReadFile(folder / "final.txt");
    // On the text screen the message is indented by twelve spaces, so it is matched with them.
    EXPECT_NE(screen.find("            QUIL.ANS file created.      Thanks for using Quilton!"), std::string::npos)
        << screen;
}

// Clicks alone, as a person gives them: no move before each one.
TEST(QuiltonRun, ClicksWithoutMovesPressEachButtonOnce) {
    ScratchFolder folder("run_clicks");
    folder.AddSamplePicture();
    // x 290 falls on each bar's Next, as 279 does in the start-up tests, and (80, 12) on the last
    // bar gives the shade output. There are no move lines, so a click that counted twice would
    // skip a bar.
    WriteFile(folder / "s.txt", "key space\nclick 290 12\nclick 290 12\nclick 290 12\nclick 290 12\nclick 80 12\n");

    const ProcessResult run = RunQuilpc(folder.path(), "--headless --script s.txt QUILTON");

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(folder / "QUIL.ANS"), ExpectedSampleOutput(1));
}

TEST(QuiltonRun, HalfBlockStyleWritesWithoutShades) {
    ScratchFolder folder("run_half");
    folder.AddSamplePicture();
    Script script;
    script.line("key space").Click(kColorNext).Click(kScaleNext).Click(kFilterNext).Click(kPaintNext).Click(kScanHalf);
    WriteFile(folder / "s.txt", script.text());

    const ProcessResult run = RunQuilpc(folder.path(), "--headless --script s.txt QUILTON");

    ASSERT_EQ(run.status, 0) << run.err;
    // Style 0 of ExpectedSampleOutput is the half-block output that kScanHalf asks for.
    EXPECT_EQ(ReadFile(folder / "QUIL.ANS"), ExpectedSampleOutput(0));
}

TEST(QuiltonRun, BoostGainsReachTheReductionAtNext) {
    ScratchFolder folder("run_boost");
    folder.AddSamplePicture();
    Script script;
    // kColorLevel opens Boost, where each "a" lowers the gains until the picture is black.
    script.line("key space").Click(kColorLevel);
    // Twenty "a": every gain down to 0 %, the preview all black; Esc ends Boost.
    for (int i = 0; i < 20; ++i) script.line("key a");
    // Boost must be closed with Esc before the Color bar's Next can be clicked.
    script.line("key esc");
    script.Click(kColorNext).Click(kScaleNext).Click(kFilterNext).Click(kPaintNext).Click(kScanShade);
    WriteFile(folder / "s.txt", script.text());

    const ProcessResult run = RunQuilpc(folder.path(), "--headless --script s.txt QUILTON");

    ASSERT_EQ(run.status, 0) << run.err;
    // A black picture: 2000 spaces in light grey on black, no sequence but the closing reset.
    std::string expected = "\x1b[0m\x1b[2J";
    for (int row = 0; row < 24; ++row) expected += std::string(79, ' ') + "\r\n";
    expected += std::string(79, ' ') + "\x1b[0m";
    EXPECT_TRUE(ReadFile(folder / "QUIL.ANS") == expected);
}

TEST(QuiltonRun, QuitLeavesAnExistingOutputUntouched) {
    ScratchFolder folder("run_quit");
    folder.AddSamplePicture();
    // An earlier file is put in place so that Quit can be seen leaving it as it was.
    WriteFile(folder / "QUIL.ANS", "an earlier conversion");
    Script script;
    script.line("key space").Click(kColorNext).Click(kScaleNext).Click(kFilterNext).Click(kPaintNext).Click(kScanQuit);
    WriteFile(folder / "s.txt", script.text());

    const ProcessResult run = RunQuilpc(folder.path(), "--headless --script s.txt QUILTON");

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(folder / "QUIL.ANS"), "an earlier conversion");
    // Without the closing message on stdout, Quit also skipped the listing.
    EXPECT_EQ(run.out.find("Thanks for using Quilton!"), std::string::npos);
}

TEST(QuiltonRun, NextAtOnceStillReducesToTheBaseColours) {
    ScratchFolder folder("run_reduce");
    folder.AddSamplePicture();
    Script script;
    // "dump reduced" saves reduced.SCR and reduced.PAL straight after Color Next, before any other
    // bar.
    script.line("key space").Click(kColorNext).line("dump reduced");
    WriteFile(folder / "s.txt", script.text());

    // The script ends while the Scale bar waits for input, so the exit status is not checked here.
    RunQuilpc(folder.path(), "--headless --script s.txt QUILTON");

    const std::string pixels = ReadFile(folder / "reduced.SCR");
    const std::string palette = ReadFile(folder / "reduced.PAL");
    // 64000 bytes is 320 by 200 pixels at one byte each; 768 is 256 palette entries of three
    // bytes.
    ASSERT_EQ(pixels.size(), 64000u);
    ASSERT_EQ(palette.size(), 768u);
    // Below the Scale bar (rows 26 and on) every pixel is a base-colour number.
    for (size_t i = 26 * 320; i < pixels.size(); ++i) ASSERT_LE(uint8_t(pixels[i]), 15) << "pixel " << i;
    for (int e = 0; e < 256; ++e) {
        const quilton::engine::Rgb want =
            e < 16 ? quilton::engine::BaseColours[size_t(e)] : quilton::engine::Rgb{0, 0, 0};
        EXPECT_EQ(uint8_t(palette[size_t(e) * 3]), want.red) << e;
        EXPECT_EQ(uint8_t(palette[size_t(e) * 3 + 1]), want.green) << e;
        EXPECT_EQ(uint8_t(palette[size_t(e) * 3 + 2]), want.blue) << e;
    }
}

}  // namespace
