/*
 * Tells from a screenshot which QUILTON bar is up and clicks on it once it shows. WindowX and
 * WindowY turn a 320x200 screen position into a window pixel. Shows samples the bar's spots at
 * those window pixels: every black spot must be exactly black and every notBlack spot must not be.
 * ClickOn polls Shows on fresh screenshots and only then runs xdotool.
 */
#include "bar_driver.h"

#include <unistd.h>

#include <cmath>

namespace windowtest {

namespace {
constexpr uint32_t kBlack = 0x000000;
}  // namespace

// Example: y = 20 gives floor(72) + 1 = 73, and y = 1 gives floor(3.6) + 1 = 4.
int WindowY(int y) { return int(std::floor(y * 3.6)) + 1; }

// Each bar's black spots sit at x positions where at least one other bar's notBlack spot is, so
// any two bars can be told apart; kColorBar's black x = 128 is, for instance, kScaleBar's notBlack
// spot.
const BarSignature kColorBar{"Color", {{128, 20}, {200, 20}}, {{112, 20}}};
const BarSignature kScaleBar{"Scale", {{112, 20}, {152, 20}}, {{128, 20}}};
const BarSignature kFilterBar{"Filter", {{58, 20}, {121, 20}}, {{114, 20}}};
const BarSignature kPaintBar{"Paint", {{58, 20}, {114, 20}}, {{121, 20}}};
const BarSignature kScanBar{"Scan", {{72, 20}, {152, 20}}, {{58, 20}, {114, 20}}};

bool Shows(const Screenshot& shot, const BarSignature& bar) {
    // Any other width, such as a resized window, counts as the bar not showing.
    if (shot.width != 960) return false;
    for (quiltest::Spot s : bar.black) {
        if (shot.at(WindowX(s.x), WindowY(s.y)) != kBlack) return false;
    }
    for (quiltest::Spot s : bar.notBlack) {
        if (shot.at(WindowX(s.x), WindowY(s.y)) == kBlack) return false;
    }
    return true;
}

int Xdotool(const XDisplay& display, const std::string& arguments) {
    return display.run("xdotool " + arguments + " >/dev/null 2>&1");
}

bool ClickOn(const XDisplay& display, const std::string& window, const BarSignature& bar, quiltest::Spot spot) {
    bool shown = false;
    // 150 tries at 100 ms apart bound the wait at about 15 s.
    for (int attempt = 0; attempt < 150 && !shown; ++attempt) {
        shown = Shows(screenshot(display, window), bar);
        if (!shown) usleep(100'000);
    }
    // The && skips xdotool entirely when the bar never showed; true needs exit status 0 as well.
    return shown && Xdotool(display, "mousemove --window " + window + " " + std::to_string(WindowX(spot.x)) + " " +
                                         std::to_string(WindowY(spot.y)) + " click 1") == 0;
}

}  // namespace windowtest
