// Page events as virtual PC input, as the window host takes its own: keys
// pressed on the focused canvas go to the keyboard as make and break codes,
// the pointer moves through the picture's rectangle, buttons are tracked from
// press and release (a press is latched so that a poll sees it at least once,
// however quick the click). The page's handlers only queue; a poll applies.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/browser/browser_view.h"
#include "platform/pc/bios/keyboard.h"

namespace pc {
class Machine;
}

namespace host {

class BrowserInput {
public:
    // Listens on the canvas (#screen) from now on; one at a time.
    BrowserInput();
    ~BrowserInput();
    BrowserInput(const BrowserInput&) = delete;
    BrowserInput& operator=(const BrowserInput&) = delete;

    // Hands what came since the last call to the machine; true when anything came.
    bool apply(pc::Machine& machine, const BrowserView& view);

    // Page handlers.
    bool keyEvent(bool down, const char* code, bool shift, bool ctrl, bool alt);
    void pointerEvent(double boxX, double boxY);
    void buttonEvent(bool down, int domButton);
    void focusLost();

private:
    struct KeyEvent {
        bool down;
        pc::KeyStroke key;
    };

    std::vector<KeyEvent> keys_;
    std::vector<KeyEvent> held_;  // keys down, released when the canvas loses focus
    std::optional<std::pair<double, double>> pointer_;
    bool moved_ = false;
    bool any_ = false;
    uint16_t buttons_ = 0;
    uint16_t latched_ = 0;
};

}  // namespace host
