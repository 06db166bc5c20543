// The image tools inside whole QUILTON runs, through quilpc and a script:
// what a cancel leaves, what Keep Changes' No takes back, and what stays.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/bar_clicks.h"
#include "tests/support/expected_output.h"
#include "tests/support/process_run.h"

namespace {

using namespace quiltest;

const std::string kGolden = "sample_next_shade.ans";

std::string Expected(const std::string& name) {
    return ReadFile(SourceDir() / "tests" / "scenarios" / "expected" / name);
}

// Start-up key, Color Next: the Scale bar is waiting next.
Script ToScaleBar() {
    Script s;
    s.line("key space").Click(kColorNext);
    return s;
}

// From the Scale bar to the end, with the shade style.
Script& ToTheEnd(Script& s) { return s.Click(kScaleNext).Click(kFilterNext).Click(kPaintNext).Click(kScanShade); }

ProcessResult RunScript(const ScratchFolder& folder, const Script& script) {
    WriteFile(folder / "s.txt", script.text());
    return RunQuilpc(folder.path(), "--headless --script s.txt QUILTON");
}

TEST(QuiltonTools, ZoomCancelledWithTheRightButtonAsksNoKeepChanges) {
    ScratchFolder folder("zoom_cancel");
    folder.AddSamplePicture();
    Script s = ToScaleBar();
    // The Scale bar's first read takes the dump; 2x; the zoom's release wait
    // and its first read, then the right button cancels; the Scale bar is back.
    s.line("dump before").line("move 80 12").line("click 80 12");
    s.line("move 10 10").line("move 10 10").line("click 10 10 right");
    s.line("dump after");
    const ProcessResult run = RunScript(folder, s);

    EXPECT_EQ(run.status, 3) << run.err;  // the script ends at the Scale bar
    const std::string before = ReadFile(folder / "before.SCR");
    ASSERT_EQ(before.size(), 64000u);
    EXPECT_TRUE(ReadFile(folder / "after.SCR") == before)
        << "picture and Scale bar exactly as before, no Keep Changes bar";
}

TEST(QuiltonTools, NoAfterAZoomBringsBackTheLastCommit) {
    ScratchFolder folder("zoom_no");
    folder.AddSamplePicture();
    Script s = ToScaleBar();
    s.line("dump committed").line("move 80 12").line("click 80 12");  // 2x
    s.line("move 0 0").line("move 0 0").line("click 0 0");            // accept the frame at the top left
    s.Click(kKeepNo).line("dump restored");
    ToTheEnd(s);
    const ProcessResult run = RunScript(folder, s);

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(ReadFile(folder / "restored.SCR") == ReadFile(folder / "committed.SCR"));
    // The strip saved after No is the committed picture's: the output has no trace of the zoom.
    EXPECT_TRUE(ReadFile(folder / "QUIL.ANS") == Expected(kGolden));
}

TEST(QuiltonTools, YesAfterAZoomKeepsIt) {
    ScratchFolder folder("zoom_yes");
    folder.AddSamplePicture();
    Script s = ToScaleBar();
    s.line("move 80 12").line("click 80 12").line("move 0 0").line("move 0 0").line("click 0 0").Click(kKeepYes);
    ToTheEnd(s);
    const ProcessResult run = RunScript(folder, s);

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(ReadFile(folder / "QUIL.ANS") == Expected(kGolden));
}

// Paint stage: a white box over (100, 100)-(150, 150): the selection's
// release wait, the anchor, one move, the second corner.
Script& PaintBox(Script& s) {
    return s.Click(kPaintBox).line("move 100 100").line("click 100 100").line("move 150 150").line("click 150 150");
}

TEST(QuiltonTools, ABoxThenAFillAnsweredNoRemovesBoth) {
    ScratchFolder folder("box_fill_no");
    folder.AddSamplePicture();
    Script s = ToScaleBar();
    s.Click(kScaleNext).Click(kFilterNext);
    PaintBox(s);
    s.line("dump boxed");
    s.Click(kPaintFill).line("move 10 100").line("click 10 100").line("click 10 100 right");
    s.line("dump filled").Click(kKeepNo);
    s.Click(kPaintNext).Click(kScanShade);
    const ProcessResult run = RunScript(folder, s);

    ASSERT_EQ(run.status, 0) << run.err;
    const std::string boxed = ReadFile(folder / "boxed.SCR");
    const std::string filled = ReadFile(folder / "filled.SCR");
    ASSERT_EQ(filled.size(), 64000u);
    EXPECT_EQ(uint8_t(filled[size_t(120 * 320 + 120)]), 15) << "the box is there before No";
    EXPECT_EQ(uint8_t(filled[size_t(100 * 320 + 10)]), 15) << "so is the fill";
    EXPECT_NE(uint8_t(boxed[size_t(100 * 320 + 10)]), 15);
    EXPECT_TRUE(ReadFile(folder / "QUIL.ANS") == Expected(kGolden));
}

TEST(QuiltonTools, ABoxWithNoLaterFillStaysInTheOutput) {
    ScratchFolder folder("box_stays");
    folder.AddSamplePicture();
    Script s = ToScaleBar();
    s.Click(kScaleNext).Click(kFilterNext);
    PaintBox(s);
    s.line("dump boxed").Click(kPaintNext).Click(kScanShade);
    const ProcessResult run = RunScript(folder, s);

    ASSERT_EQ(run.status, 0) << run.err;
    const std::string boxed = ReadFile(folder / "boxed.SCR");
    ASSERT_EQ(boxed.size(), 64000u);
    for (int y = 100; y <= 150; ++y)
        for (int x = 100; x <= 150; ++x) ASSERT_EQ(uint8_t(boxed[size_t(y * 320 + x)]), 15) << x << "," << y;
    EXPECT_NE(uint8_t(boxed[size_t(99 * 320 + 120)]), 15);
    EXPECT_TRUE(ReadFile(folder / "QUIL.ANS") == ExpectedSampleOutput(1, [](std::span<uint8_t> picture) {
                    for (int y = 100; y <= 150; ++y)
                        for (int x = 100; x <= 150; ++x) picture[size_t(y * 320 + x)] = 15;
                }));
}

TEST(QuiltonTools, ALineStaysInTheOutputThreePixelsThick) {
    ScratchFolder folder("line");
    folder.AddSamplePicture();
    Script s = ToScaleBar();
    s.Click(kScaleNext).Click(kFilterNext).Click(kPaintLine);
    // Anchor, one segment to (100, 150), a right click ends the polyline, another the tool.
    s.line("move 50 150").line("click 50 150").line("move 100 150").line("click 100 150");
    s.line("click 100 150 right").line("click 10 10 right");
    s.Click(kPaintNext).Click(kScanShade);
    const ProcessResult run = RunScript(folder, s);

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(ReadFile(folder / "QUIL.ANS") == ExpectedSampleOutput(1, [](std::span<uint8_t> picture) {
                    for (int y = 149; y <= 151; ++y)
                        for (int x = 50; x <= 100; ++x) picture[size_t(y * 320 + x)] = 15;
                }));
}

}  // namespace
