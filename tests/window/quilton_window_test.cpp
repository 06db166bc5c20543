// QUILTON for real: the quilton executable in a window under Xvfb, driven by
// real key presses and pointer clicks through every stage, writes the same
// QUIL.ANS as the same run in the script host.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "bar_driver.h"
#include "tests/support/bar_clicks.h"
#include "tests/support/process_run.h"
#include "x_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quiltest::Spot;
using windowtest::Child;
using windowtest::Screenshot;
using windowtest::XDisplay;

class QuiltonWindow : public testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
        display_ = std::make_unique<XDisplay>();
        ASSERT_TRUE(display_->ok()) << "Xvfb did not start";
    }

    // Waits until the bar is on the screen, then clicks the spot with the left button.
    void ClickOn(const windowtest::BarSignature& bar, Spot spot) {
        ASSERT_TRUE(windowtest::ClickOn(*display_, window_, bar, spot)) << "the " << bar.name << " bar never showed";
    }

    // quilton in the folder with the sample picture, its window focused and
    // the start-up panel's key pressed.
    void StartPastThePanel(const quiltest::ScratchFolder& folder, std::unique_ptr<Child>& run) {
        folder.AddSamplePicture();
        const fs::path quilton = quiltest::BinaryDir() / "programs" / "quilton";
        run = std::make_unique<Child>(
            std::vector<std::string>{"/bin/sh", "-c",
                                     "cd '" + folder.path().string() + "' && exec '" + quilton.string() + "'"},
            std::map<std::string, std::string>{
                {"DISPLAY", display_->name()}, {"SDL_VIDEODRIVER", "x11"}, {"QUIL_ANNOUNCE", "1"}});
        const auto ready = run->waitFor("window: ready ", 30s);
        ASSERT_TRUE(ready) << "the window never announced its first frame";
        window_ = ready->substr(std::string("window: ready ").size());
        ASSERT_EQ(Xdotool("windowfocus --sync " + window_), 0);
        ASSERT_EQ(Xdotool("key space"), 0);
    }

    int Xdotool(const std::string& args) { return windowtest::Xdotool(*display_, args); }

    std::unique_ptr<XDisplay> display_;
    std::string window_;
};

TEST_F(QuiltonWindow, RealClicksThroughEveryStageWriteTheScriptedRunsOutput) {
    quiltest::ScratchFolder folder("window_run");
    std::unique_ptr<Child> run;
    ASSERT_NO_FATAL_FAILURE(StartPastThePanel(folder, run));
    ClickOn(windowtest::kColorBar, quiltest::kColorNext);
    ClickOn(windowtest::kScaleBar, quiltest::kScaleNext);
    ClickOn(windowtest::kFilterBar, quiltest::kFilterNext);
    ClickOn(windowtest::kPaintBar, quiltest::kPaintNext);
    ClickOn(windowtest::kScanBar, quiltest::kScanShade);

    // The listing stays in the window until a key.
    ASSERT_TRUE(run->waitFor("window: holding", 30s)) << "the final screen was never held";
    ASSERT_EQ(Xdotool("key space"), 0);
    const auto status = run->wait(20s);
    ASSERT_TRUE(status) << "quilton did not end after the final key";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(quiltest::ReadFile(folder / "QUIL.ANS"),
              quiltest::ReadFile(quiltest::SourceDir() / "tests" / "scenarios" / "expected" / "sample_next_shade.ans"));
}

// A close request (SIGTERM reaches SDL as the same quit event as the window's
// close button) ends the run with status 2 and writes nothing.
TEST_F(QuiltonWindow, ClosingTheWindowEndsTheRunWithoutOutput) {
    quiltest::ScratchFolder folder("window_close");
    quiltest::WriteFile(folder / "QUIL.ANS", "an earlier conversion");
    std::unique_ptr<Child> run;
    ASSERT_NO_FATAL_FAILURE(StartPastThePanel(folder, run));
    ClickOn(windowtest::kColorBar, quiltest::kColorThresh);

    ::kill(run->pid(), SIGTERM);
    EXPECT_TRUE(run->waitFor("window closed: nothing was written", 20s));
    const auto status = run->wait(20s);
    ASSERT_TRUE(status) << "quilton did not end after the close request";
    EXPECT_EQ(*status, 2);
    EXPECT_EQ(quiltest::ReadFile(folder / "QUIL.ANS"), "an earlier conversion");
}

}  // namespace
