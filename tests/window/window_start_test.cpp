// The window's start against a display that refuses connections for a moment,
// as an X server does while it resets after its last client has left: the
// window still opens once the display answers.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/process_run.h"
#include "tests/window/x_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using windowtest::Child;

// A display number that no server holds now.
int freeDisplayNumber() {
    for (int n = 150 + int(getpid() % 200);; ++n) {
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
            return n;
        }
    }
}

void stop(Child& child) {
    kill(child.pid(), SIGTERM);
    child.wait(5s);
}

TEST(WindowStart, WaitsForADisplayThatAnswersAMomentLate) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    const std::string display = ":" + std::to_string(freeDisplayNumber());
    quiltest::ScratchFolder folder("window_start");
    // No driver named: the program picks the one of the display it is given.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    Child program({(quiltest::BinaryDir() / "programs" / "quilpc").string(), "--drive", folder.path().string(), "DIR"},
                  {{"DISPLAY", display}, {"QUIL_ANNOUNCE", "1"}});
    std::this_thread::sleep_for(400ms);
    Child server({"Xvfb", display, "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset"}, {});

    const auto ready = program.waitFor("window: ready", 15s);
    EXPECT_TRUE(ready.has_value()) << "the window did not open once the display answered";
    stop(program);
    stop(server);
}

}  // namespace
