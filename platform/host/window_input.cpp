// Event draining with PumpEvents + PeepEvents, which hands out every event
// in the same call (PollEvent after a wait delivers them one call late).
#include "platform/host/window_input.h"

#include <array>

#include "platform/host/pointer_motion.h"
#include "platform/host/window_keys.h"
#include "platform/pc/bios/keyboard.h"
#include "platform/pc/bios/mouse.h"
#include "platform/pc/core/machine.h"

namespace host {

namespace {

// Maps SDL buttons to the driver's bits. Any other button gives 0 and so changes nothing.
uint16_t buttonBit(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

}  // namespace

bool WindowInput::drain(pc::Machine& machine) {
    bool any = false;
    // Events come in batches of 32 until PeepEvents returns 0 or an error, so 70 queued events
    // take three calls that return events.
    std::array<SDL_Event, 32> events;
    SDL_PumpEvents();
    for (;;) {
        const int count =
            SDL_PeepEvents(events.data(), int(events.size()), SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (count <= 0) break;
        // news_ stays set across several drains until takeNews clears it.
        any = news_ = true;
        for (int i = 0; i < count; ++i) handle(machine, events[std::size_t(i)]);
    }
    return any;
}

void WindowInput::pointerAt(int windowX, int windowY) {
    // Only the latest position is kept; applyPointer hands it to the machine later.
    windowPointer_ = PicturePoint{windowX, windowY};
    moved_ = true;
}

void WindowInput::handle(pc::Machine& machine, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: closeRequested_ = true; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
            // Every window event asks for a redraw, not only exposure.
            redraw_ = true;
            break;
        case SDL_MOUSEMOTION: pointerAt(event.motion.x, event.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
            pointerAt(event.button.x, event.button.y);
            held_ = uint16_t(held_ | buttonBit(event.button.button));
            // latched_ keeps a press alive when its release arrives in the same drain. held_ ends
            // at 0, but the next apply still reports the button down once.
            latched_ = uint16_t(latched_ | buttonBit(event.button.button));
            break;
        case SDL_MOUSEBUTTONUP:
            pointerAt(event.button.x, event.button.y);
            held_ = uint16_t(held_ & ~buttonBit(event.button.button));
            break;
        case SDL_KEYDOWN:
            // Any key down counts for takeKeyPress, including keys with no PC mapping.
            keyPressed_ = true;
            if (auto key = pcKeyForScancode(event.key.keysym.scancode, event.key.keysym.mod)) {
                pc::Keyboard::of(machine).hostKeyDown(*key);
            }
            break;
        case SDL_KEYUP:
            if (auto key = pcKeyForScancode(event.key.keysym.scancode, event.key.keysym.mod)) {
                pc::Keyboard::of(machine).hostKeyUp(*key);
            }
            break;
        default: break;
    }
}

bool WindowInput::takeNews() {
    const bool news = news_;
    news_ = false;
    return news;
}

void WindowInput::applyPointer(pc::Machine& machine, const WindowView& view) {
    // The pointer moves only when a position is known and has changed since the last apply.
    if (moved_ && windowPointer_) {
        moved_ = false;
        const PicturePoint at = *windowPointer_;
        // The callback converts the window position with the view for whatever picture size
        // movePointer asks about.
        movePointer(machine, [&](int width, int height) { return view.toPicture(at.x, at.y, width, height); });
    }
}

void WindowInput::apply(pc::Machine& machine, const WindowView& view) {
    applyPointer(machine, view);
    // Example: held 0 and latched 1 reports 1. latched_ is then cleared, so the following apply
    // reports 0.
    pc::MouseDriver::of(machine).hostSetButtons(uint16_t(held_ | latched_));
    latched_ = 0;
}

bool WindowInput::takeRedraw() {
    // Each take function reads and clears its flag, so every event is reported once.
    const bool redraw = redraw_;
    redraw_ = false;
    return redraw;
}

bool WindowInput::takeKeyPress() {
    const bool pressed = keyPressed_;
    keyPressed_ = false;
    return pressed;
}

}  // namespace host
