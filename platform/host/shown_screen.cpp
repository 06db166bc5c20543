/*
 * Decides whether a windowed host must draw again. currentShownState gathers the mode, the text
 * cursor and its blink, and the pointer position. ShownScreen::changed compares that state, the
 * display memory and, in graphics mode, the colour registers against the copies stored by
 * remember. A host calls changed, draws, then remember.
 */
#include "platform/host/shown_screen.h"

#include <algorithm>
#include <span>

#include "platform/pc/bios/mouse.h"
#include "platform/pc/bios/video.h"
#include "platform/pc/core/machine.h"

namespace host {

namespace {

std::span<const uint8_t> screenMemory(const pc::Machine& machine, bool graphics) {
    const uint16_t segment = graphics ? pc::kGraphicsSegment : pc::kTextSegment;
    // The span points straight into machine memory, and its length follows the mode.
    return machine.memory().block(pc::FarPtr{segment, 0}.linear(), graphics ? pc::kGraphicsBytes : pc::kTextBytes);
}

bool same(std::span<const uint8_t> now, const std::vector<uint8_t>& before) {
    // The four-iterator form also fails on a length mismatch, such as a text-sized copy compared
    // with graphics memory.
    return std::equal(now.begin(), now.end(), before.begin(), before.end());
}

}  // namespace

ShownState currentShownState(pc::Machine& machine, bool showPointer, int64_t elapsedMilliseconds) {
    ShownState state;
    state.graphics = pc::VideoCard::of(machine).graphicsMode();
    if (!state.graphics) {
        state.cursorColumn = pc::VideoCard::of(machine).cursorColumn();
        state.cursorRow = pc::VideoCard::of(machine).cursorRow();
        // The cursor is on for elapsed 0–266 ms, off for 267–533 ms, and so on.
        state.cursorOn = (elapsedMilliseconds / kCursorBlinkMilliseconds) % 2 == 0;
    }
    const pc::MouseDriver& mouse = pc::MouseDriver::of(machine);
    // The pointer stays empty when hidden or not wanted. In text mode y is doubled: driver y 100
    // lands on picture row 200 of 400.
    if (showPointer && mouse.pointerVisible()) {
        // Driver units: 640x200 in both modes; the text picture is 640x400.
        state.pointer = state.graphics ? PicturePoint{mouse.pixelX(), mouse.pixelY()}
                                       : PicturePoint{mouse.driverX(), mouse.driverY() * 2};
    }
    return state;
}

bool ShownScreen::changed(pc::Machine& machine, const ShownState& state) const {
    // With nothing remembered, every check reports a change.
    if (!state_ || !(*state_ == state)) return true;
    if (!same(screenMemory(machine, state.graphics), screen_)) return true;
    // The colour registers count only in graphics mode. A mode switch has already returned true at
    // the state comparison.
    return state.graphics && !same(pc::VideoCard::of(machine).dac(), dac_);
}

void ShownScreen::remember(pc::Machine& machine, const ShownState& state) {
    const auto screen = screenMemory(machine, state.graphics);
    screen_.assign(screen.begin(), screen.end());
    if (state.graphics) dac_.assign(pc::VideoCard::of(machine).dac().begin(), pc::VideoCard::of(machine).dac().end());
    state_ = state;
}

}  // namespace host
