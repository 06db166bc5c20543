// The road in a real window under Xvfb, as a person takes it: at quilpc's
// prompt, QUILCAP; SHOW of a photo; Ctrl-T (xdotool); Esc; QUILTON through
// its bars; QUILCAP QUIT; EXIT. The QUIL.ANS it writes equals the one the
// same road writes when a script drives quilpc without a window.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bar_driver.h"
#include "tests/support/bar_clicks.h"
#include "tests/support/picture_encoders.h"
#include "tests/support/process_run.h"
#include "x_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace quiltest;
using windowtest::Child;
using windowtest::XDisplay;

// A 400x300 JPEG: red rises left to right (x * 255 / 400), blue top to bottom, and green is 230
// inside a disc of radius 80 around (200, 150) and 40 outside it. Both runs get the same photo, so
// their outputs can be compared.
void PutPhoto(const ScratchFolder& folder) {
    common::fixtures::ColourFixture photo;
    photo.width = 400;
    photo.height = 300;
    // The size_t cast makes the size product in size_t rather than int.
    photo.rgb.resize(size_t(photo.width) * photo.height * 3);
    for (int y = 0; y < photo.height; ++y) {
        for (int x = 0; x < photo.width; ++x) {
            uint8_t* rgb = &photo.rgb[(size_t(y) * photo.width + x) * 3];
            const int dx = x - 200, dy = y - 150;
            rgb[0] = uint8_t(x * 255 / photo.width);
            rgb[1] = uint8_t(dx * dx + dy * dy < 80 * 80 ? 230 : 40);
            rgb[2] = uint8_t(y * 255 / photo.height);
        }
    }
    const common::fixtures::Bytes jpeg = common::fixtures::encodeJpeg(photo);
    WriteFile(folder / "PHOTO.JPG", std::string(jpeg.begin(), jpeg.end()));
}

// Polls until the check holds, up to `tries` tenths of a second.
template <class Check>
bool Eventually(Check check, int tries = 150) {
    for (int i = 0; i < tries; ++i) {
        if (check()) return true;
        usleep(100'000);
    }
    // One more check after the loop, so a condition met during the last sleep still counts.
    return check();
}

class CaptureRoadWindow : public testing::Test {
protected:
    void SetUp() override {
        // The test is skipped, not failed, when the shell finds no Xvfb on the PATH.
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
        display_ = std::make_unique<XDisplay>();
        ASSERT_TRUE(display_->ok()) << "Xvfb did not start";
    }

    int Xdotool(const std::string& arguments) { return windowtest::Xdotool(*display_, arguments); }
    void Type(const std::string& line) {
        // The line goes to the shell inside single quotes, with 40 ms between keys, then Return.
        ASSERT_EQ(Xdotool("type --delay 40 '" + line + "'"), 0);
        ASSERT_EQ(Xdotool("key Return"), 0);
    }
    // The photo is on the screen: the green disc in the middle of the window.
    bool ShowsThePhoto() {
        const windowtest::Screenshot shot = windowtest::screenshot(*display_, window_);
        // (480, 360) is the middle of the 960x720 window; bits 8..15 of the pixel are its green,
        // and 150 lies between the photo's 40 and 230.
        return shot.width == 960 && ((shot.at(480, 360) >> 8) & 0xFF) > 150;
    }

    std::unique_ptr<XDisplay> display_;
    std::string window_;
};

TEST_F(CaptureRoadWindow, RealKeysAndClicksWriteTheScriptedRoadsOutput) {
    ScratchFolder scripted("road_script");
    PutPhoto(scripted);
    WriteFile(scripted / "ROAD.TXT",
              "run QUILCAP\nrun SHOW PHOTO.JPG\nkey ctrl+t\nwait 300\nkey esc\nrun QUILTON\nkey space\n"
              "click 279 12\nclick 279 12\nclick 279 12\nclick 279 12\nclick 80 12\nrun QUILCAP QUIT\nrun EXIT\n");
    const fs::path quilpc = BinaryDir() / "programs" / "quilpc";
    // The scripted road runs first, headless, and its QUIL.ANS becomes the expected output; an
    // empty file would make the final comparison meaningless, hence the check below.
    ASSERT_EQ(std::system(("cd '" + scripted.path().string() + "' && '" + quilpc.string() +
                           "' --headless --script ROAD.TXT >/dev/null 2>&1")
                              .c_str()),
              0);
    const std::string expected = ReadFile(scripted / "QUIL.ANS");
    ASSERT_FALSE(expected.empty());

    ScratchFolder folder("road_window");
    PutPhoto(folder);
    // QUIL_ANNOUNCE makes quilpc report "window: ready " followed by the window id; that id is
    // what xdotool and the screenshots aim at.
    Child run({quilpc.string(), "--drive", folder.path().string()},
              {{"DISPLAY", display_->name()}, {"SDL_VIDEODRIVER", "x11"}, {"QUIL_ANNOUNCE", "1"}});
    const auto ready = run.waitFor("window: ready ", 30s);
    ASSERT_TRUE(ready) << "the window never announced its first frame";
    window_ = ready->substr(std::string("window: ready ").size());
    // Focus is synced first so the typed keys reach this window.
    ASSERT_EQ(Xdotool("windowfocus --sync " + window_), 0);

    Type("QUILCAP");
    Type("SHOW PHOTO.JPG");
    ASSERT_TRUE(Eventually([&] { return ShowsThePhoto(); })) << "SHOW never showed the photo";
    ASSERT_EQ(Xdotool("key ctrl+t"), 0);
    ASSERT_TRUE(Eventually([&] {
        // 64000 bytes is 320 x 200 at one byte a pixel, a full captured screen.
        return fs::exists(folder / "QUILTON.SCR") && fs::file_size(folder / "QUILTON.SCR") == 64000;
    })) << "Ctrl-T captured nothing";
    ASSERT_EQ(Xdotool("key Escape"), 0);
    // Escape ends SHOW once the disc has left the middle of the window.
    ASSERT_TRUE(Eventually([&] { return !ShowsThePhoto(); })) << "SHOW did not end at the key";

    Type("QUILTON");
    usleep(500'000);
    ASSERT_EQ(Xdotool("key space"), 0);
    // Each ClickOn waits for its own bar before clicking, so the five clicks land in the stages'
    // order.
    ASSERT_TRUE(windowtest::ClickOn(*display_, window_, windowtest::kColorBar, kColorNext));
    ASSERT_TRUE(windowtest::ClickOn(*display_, window_, windowtest::kScaleBar, kScaleNext));
    ASSERT_TRUE(windowtest::ClickOn(*display_, window_, windowtest::kFilterBar, kFilterNext));
    ASSERT_TRUE(windowtest::ClickOn(*display_, window_, windowtest::kPaintBar, kPaintNext));
    ASSERT_TRUE(windowtest::ClickOn(*display_, window_, windowtest::kScanBar, kScanShade));
    ASSERT_TRUE(Eventually([&] {
        // The whole file is read and compared on each poll until it matches or the 15 s run out.
        return fs::exists(folder / "QUIL.ANS") && ReadFile(folder / "QUIL.ANS") == expected;
    })) << "the window's QUIL.ANS differs from the scripted road's";

    Type("QUILCAP QUIT");
    Type("EXIT");
    // quilpc must end within 20 s of EXIT, with status 0.
    const auto status = run.wait(20s);
    ASSERT_TRUE(status) << "quilpc did not end at EXIT";
    EXPECT_EQ(*status, 0);
    // The screen captured by Ctrl-T must equal the one the script's key ctrl+t captured.
    EXPECT_EQ(ReadFile(folder / "QUILTON.SCR"), ReadFile(scripted / "QUILTON.SCR"));
}

}  // namespace
