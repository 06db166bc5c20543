// The window host for real, under an Xvfb server of the test's own: the
// window opens, a screenshot shows the picture through the colour registers
// in the largest centred 4:3 rectangle, the pointer is drawn over it, and real
// clicks (xdotool) reach the program as the screen pixels under them.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "tests/support/process_run.h"
#include "x_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using windowtest::Child;
using windowtest::Screenshot;
using windowtest::XDisplay;

// The probe's pattern: pixel (x, y) shows colour 16 + x / 80 + 4 * (y / 100), these after the DAC.
constexpr uint32_t kBandColours[8] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x824120, 0x2082C3};

uint32_t patternAt(int x, int y) { return kBandColours[x / 80 + 4 * (y / 100)]; }

class WindowHostTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return;
        display_ = new XDisplay();
    }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }

    void SetUp() override {
        if (display_ == nullptr) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(display_->ok()) << "Xvfb did not start";
        probe_ = quiltest::BinaryDir() / "tests" / "window" / "window_probe";
        ASSERT_TRUE(fs::exists(probe_)) << probe_;
        results_ = fs::temp_directory_path() / ("window_clicks_" + std::to_string(getpid()) + ".txt");
        fs::remove(results_);
    }
    void TearDown() override { fs::remove(results_); }

    std::unique_ptr<Child> startProbe() {
        return std::make_unique<Child>(
            std::vector<std::string>{probe_.string(), "clicks", results_.string()},
            std::map<std::string, std::string>{
                {"DISPLAY", display_->name()}, {"SDL_VIDEODRIVER", "x11"}, {"QUIL_ANNOUNCE", "1"}});
    }

    // A screenshot once the window shows what `settled` expects (presents reach the server asynchronously).
    Screenshot settledShot(const std::string& window, const std::function<bool(const Screenshot&)>& settled) {
        Screenshot shot;
        for (int attempt = 0; attempt < 20; ++attempt) {
            shot = windowtest::screenshot(*display_, window);
            if (shot.width > 0 && settled(shot)) break;
            usleep(100'000);
        }
        return shot;
    }

    std::string xdotool(const std::string& args) { return "xdotool " + args + " >/dev/null 2>&1"; }

    static XDisplay* display_;
    fs::path probe_;
    fs::path results_;
};

XDisplay* WindowHostTest::display_ = nullptr;

TEST_F(WindowHostTest, ShowsThePictureAndDeliversClicksAsScreenPixels) {
    auto probe = startProbe();
    const auto ready = probe->waitFor("window: ready ", 20s);
    ASSERT_TRUE(ready) << "the window never announced its first frame";
    const std::string window = ready->substr(std::string("window: ready ").size());

    // 960x720: mode 13h fills it, 3 window pixels a screen pixel across and 3.6 down.
    const Screenshot shot = settledShot(window, [](const Screenshot& s) { return s.at(120, 180) == 0xFF0000; });
    ASSERT_EQ(shot.width, 960);
    ASSERT_EQ(shot.height, 720);
    for (int band = 0; band < 8; ++band) {
        const int x = 40 + 80 * (band % 4);
        const int y = 50 + 100 * (band / 4);
        EXPECT_EQ(shot.at(x * 3, int(y * 3.6)), kBandColours[band]) << "band " << band;
    }
    // Edges are exact with nearest scaling: window x 239 is screen pixel 79, 240 is 80.
    EXPECT_EQ(shot.at(239, 10), patternAt(79, 2));
    EXPECT_EQ(shot.at(240, 10), patternAt(80, 2));

    ASSERT_EQ(display_->run(xdotool("windowfocus --sync " + window)), 0);
    ASSERT_EQ(display_->run(xdotool("mousemove --window " + window + " 300 450 click 1")), 0);
    // The pointer is an overlay in the window: its tip at screen pixel (100, 125).
    const Screenshot pointed = settledShot(window, [](const Screenshot& s) { return s.at(300, 450) == 0x000000; });
    EXPECT_EQ(pointed.at(300, 450), 0x000000u) << "outline at the tip";
    EXPECT_EQ(pointed.at(301, 452), 0xFFFFFFu) << "white fill inside";
    EXPECT_EQ(pointed.at(330, 450), patternAt(110, 125)) << "the picture beside the arrow";

    // A wider window: the picture keeps 4:3 in the middle (800x600 at x 200), with black bars.
    // Moved to the corner first: a screenshot sees only what is on the screen.
    ASSERT_EQ(display_->run(xdotool("windowmove --sync " + window + " 0 0")), 0);
    ASSERT_EQ(display_->run(xdotool("windowsize --sync " + window + " 1200 600")), 0);
    const Screenshot wide = settledShot(window, [](const Screenshot& s) {
        return s.width == 1200 && s.at(100, 300) == 0x000000 && s.at(205, 5) == 0xFF0000;
    });
    ASSERT_EQ(wide.width, 1200);
    EXPECT_EQ(wide.at(100, 300), 0x000000u);
    EXPECT_EQ(wide.at(1100, 300), 0x000000u);
    EXPECT_EQ(wide.at(205, 5), patternAt(2, 1));
    EXPECT_EQ(wide.at(995, 595), patternAt(318, 198));

    ASSERT_EQ(display_->run(xdotool("mousemove --window " + window + " 600 300 click 1")), 0);
    // Ctrl+T comes as T with Ctrl held; an arrow key as an extended key.
    ASSERT_EQ(display_->run(xdotool("key ctrl+t Up")), 0);
    ASSERT_EQ(display_->run(xdotool("mousemove --window " + window + " 999 599 click 3")), 0);
    const auto status = probe->wait(10s);
    ASSERT_TRUE(status) << "the probe did not end after the right click";
    EXPECT_EQ(*status, 0);

    std::ifstream in(results_);
    std::stringstream clicks;
    clicks << in.rdbuf();
    EXPECT_EQ(clicks.str(),
              "100 125 1\n"  // (300, 450) in 960x720
              "160 100 1\n"  // (600, 300) in the 800x600 picture at x 200
              "key 1414\n"
              "key 4800\n"
              "319 199 2\n");
}

// Between polls too: a program busy with DOS disk calls gets the key when it
// is pressed, and the window keeps showing what the program draws.
TEST_F(WindowHostTest, KeysReachTheMachineDuringDiskCallsAndTheWindowKeepsDrawing) {
    quiltest::ScratchFolder drive("window_busy");
    Child probe({probe_.string(), "busy", drive.path().string()},
                {{"DISPLAY", display_->name()}, {"SDL_VIDEODRIVER", "x11"}, {"QUIL_ANNOUNCE", "1"}});
    const auto ready = probe.waitFor("window: ready ", 20s);
    ASSERT_TRUE(ready) << "the window never announced its first frame";
    const std::string window = ready->substr(std::string("window: ready ").size());
    ASSERT_EQ(display_->run(xdotool("windowfocus --sync " + window)), 0);
    ASSERT_TRUE(probe.waitFor("busy: started", 10s));
    ASSERT_EQ(display_->run(xdotool("key a")), 0);
    ASSERT_TRUE(probe.waitFor("busy: key", 15s)) << "the key did not reach the machine during the disk calls";
    int frames = 0;
    for (;;) {
        const auto line = probe.readLine(5s);
        ASSERT_TRUE(line) << "the probe never finished";
        if (*line == "busy: done") break;
        if (*line == "window: frame") ++frames;
    }
    EXPECT_GE(frames, 10) << "the window was not drawn while the program was busy";
    const auto status = probe.wait(10s);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
}

}  // namespace
