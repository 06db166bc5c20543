// QUILTON for real: the quilton executable in a window under Xvfb, driven by
// real key presses and pointer clicks through every stage, writes the same
// QUIL.ANS as the same run in the script host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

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

constexpr uint32_t kBlack = 0x000000;

// The default 960x720 window shows the screen 3 window pixels a screen pixel
// across and 3.6 down; the middle of each screen pixel is aimed at.
int WindowX(int x) { return x * 3 + 1; }
int WindowY(int y) { return int(std::floor(y * 3.6)) + 1; }

// Which bar is up, told by button frames: the black left edge of a button
// at row 20, where another bar has a bevel or the grey field.
struct BarSignature {
    const char* name;
    std::vector<Spot> black;
    std::vector<Spot> notBlack;
};

const BarSignature kColor{"Color", {{128, 20}, {200, 20}}, {{112, 20}}};
const BarSignature kScale{"Scale", {{112, 20}, {152, 20}}, {{128, 20}}};
const BarSignature kFilter{"Filter", {{58, 20}, {121, 20}}, {{114, 20}}};
const BarSignature kPaint{"Paint", {{58, 20}, {114, 20}}, {{121, 20}}};
const BarSignature kScan{"Scan", {{72, 20}, {152, 20}}, {{58, 20}, {114, 20}}};

class QuiltonWindow : public testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
        display_ = std::make_unique<XDisplay>();
        ASSERT_TRUE(display_->ok()) << "Xvfb did not start";
    }

    bool Shows(const Screenshot& shot, const BarSignature& bar) {
        if (shot.width != 960) return false;
        for (Spot s : bar.black)
            if (shot.at(WindowX(s.x), WindowY(s.y)) != kBlack) return false;
        for (Spot s : bar.notBlack)
            if (shot.at(WindowX(s.x), WindowY(s.y)) == kBlack) return false;
        return true;
    }

    // Waits until the bar is on the screen, then clicks the spot with the left button.
    void ClickOn(const BarSignature& bar, Spot spot) {
        bool shown = false;
        for (int attempt = 0; attempt < 150 && !shown; ++attempt) {
            shown = Shows(windowtest::screenshot(*display_, window_), bar);
            if (!shown) usleep(100'000);
        }
        ASSERT_TRUE(shown) << "the " << bar.name << " bar never showed";
        ASSERT_EQ(Xdotool("mousemove --window " + window_ + " " + std::to_string(WindowX(spot.x)) + " " +
                          std::to_string(WindowY(spot.y)) + " click 1"),
                  0);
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

    int Xdotool(const std::string& args) { return display_->run("xdotool " + args + " >/dev/null 2>&1"); }

    std::unique_ptr<XDisplay> display_;
    std::string window_;
};

TEST_F(QuiltonWindow, RealClicksThroughEveryStageWriteTheScriptedRunsOutput) {
    quiltest::ScratchFolder folder("window_run");
    std::unique_ptr<Child> run;
    ASSERT_NO_FATAL_FAILURE(StartPastThePanel(folder, run));
    ClickOn(kColor, quiltest::kColorNext);
    ClickOn(kScale, quiltest::kScaleNext);
    ClickOn(kFilter, quiltest::kFilterNext);
    ClickOn(kPaint, quiltest::kPaintNext);
    ClickOn(kScan, quiltest::kScanShade);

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
    ClickOn(kColor, quiltest::kColorThresh);

    ::kill(run->pid(), SIGTERM);
    EXPECT_TRUE(run->waitFor("window closed: nothing was written", 20s));
    const auto status = run->wait(20s);
    ASSERT_TRUE(status) << "quilton did not end after the close request";
    EXPECT_EQ(*status, 2);
    EXPECT_EQ(quiltest::ReadFile(folder / "QUIL.ANS"), "an earlier conversion");
}

}  // namespace
