// Host events as virtual PC input: pointer motion through the picture
// rectangle, buttons tracked from press and release events (a press is
// latched so that a poll sees it at least once, however quick the click),
// keys as make and break codes, and the window's own events.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/host/window_view.h"

namespace pc {
class Machine;
}

namespace host {

class WindowInput {
public:
    // Takes every waiting event; keys go to the keyboard at once. Returns
    // whether there was any event.
    bool drain(pc::Machine& machine);
    // Whether any event came since the last call.
    bool takeNews();
    // Hands the pointer position to the mouse driver.
    void applyPointer(pc::Machine& machine, const WindowView& view);
    // The pointer position and the buttons, for a poll that reads them: a
    // latched press is handed over once, then let go. Between polls the
    // buttons are left alone, so that a quick click waits for the read.
    void apply(pc::Machine& machine, const WindowView& view);

    bool closeRequested() const { return closeRequested_; }
    // The window needs drawing again (exposed or resized).
    bool takeRedraw();
    // A key went down since the last call.
    bool takeKeyPress();

private:
    void handle(pc::Machine& machine, const SDL_Event& event);
    void pointerAt(int windowX, int windowY);

    std::optional<PicturePoint> windowPointer_;  // last host position, window coordinates
    bool moved_ = false;
    uint16_t held_ = 0;
    uint16_t latched_ = 0;
    bool closeRequested_ = false;
    bool redraw_ = false;
    bool keyPressed_ = false;
    bool news_ = false;
};

}  // namespace host
