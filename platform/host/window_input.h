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
    // Hands the pointer position and the buttons to the mouse driver. A
    // latched press is let go only when a poll is about to read the buttons.
    void apply(pc::Machine& machine, const WindowView& view, bool forPoll);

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
};

}  // namespace host
