// Driving QUILTON's bars in a real window: which bar is up, told from a
// screenshot by its buttons' frames, and a click on a button once its bar
// shows. The default 960x720 window shows a screen pixel 3 window pixels
// across and 3.6 down; the middle of each screen pixel is aimed at.
#pragma once

#include <string>
#include <vector>

#include "tests/support/bar_clicks.h"
#include "x_display.h"

namespace windowtest {

inline int WindowX(int x) { return x * 3 + 1; }
int WindowY(int y);

// The black left edge of a button at row 20, where another bar has a bevel or the grey field.
struct BarSignature {
    const char* name;
    std::vector<quiltest::Spot> black;
    std::vector<quiltest::Spot> notBlack;
};

extern const BarSignature kColorBar, kScaleBar, kFilterBar, kPaintBar, kScanBar;

bool Shows(const Screenshot& shot, const BarSignature& bar);

// xdotool on the display; its exit status.
int Xdotool(const XDisplay& display, const std::string& arguments);

// Waits up to 15 s until the bar shows in the window, then clicks the spot
// with the left button; false when the bar never showed or the click failed.
bool ClickOn(const XDisplay& display, const std::string& window, const BarSignature& bar, quiltest::Spot spot);

}  // namespace windowtest
