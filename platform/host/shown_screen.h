// What a host that shows the screen to a person (the window, the page's
// canvas) has shown, so that it draws again only when something changed: the
// mode, the pointer, the text cursor, and a copy of the display memory and
// colour registers, compared in place so that an idle poll copies nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/host/screen_picture.h"

namespace pc {
class Machine;
}

namespace host {

// What a host shows besides the display memory.
struct ShownState {
    bool graphics = false;
    std::optional<PicturePoint> pointer;  // in the screen picture's pixels
    int cursorColumn = -1, cursorRow = -1;
    bool cursorOn = false;
    friend bool operator==(const ShownState&, const ShownState&) = default;
};

// The text cursor blinks as a VGA's does: 16 frames on, 16 off at 60 Hz.
inline constexpr int64_t kCursorBlinkMilliseconds = 267;

// The state now; `elapsedMilliseconds` since the host started times the blink.
ShownState currentShownState(pc::Machine& machine, bool showPointer, int64_t elapsedMilliseconds);

class ShownScreen {
public:
    // Whether `state` or the memory differs from what was last remembered.
    bool changed(pc::Machine& machine, const ShownState& state) const;
    void remember(pc::Machine& machine, const ShownState& state);
    // Nothing is known to be shown (yet, or since forget()): the next check
    // says changed, whatever it finds.
    bool known() const { return state_.has_value(); }
    void forget() { state_.reset(); }

private:
    std::optional<ShownState> state_;
    std::vector<uint8_t> screen_;
    std::vector<uint8_t> dac_;
};

}  // namespace host
