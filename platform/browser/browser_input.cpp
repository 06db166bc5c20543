// The canvas's handlers through emscripten's HTML5 API. A release outside
// the canvas still counts (it is heard on the document), and a canvas that
// loses focus lets go of its keys, so nothing stays held.
#include "platform/browser/browser_input.h"

#include <algorithm>
#include <emscripten/html5.h>

#include "platform/browser/browser_keys.h"
#include "platform/browser/page_wait.h"
#include "platform/host/pointer_motion.h"
#include "platform/pc/bios/mouse.h"
#include "platform/pc/core/machine.h"

namespace host {

namespace {

constexpr const char* kCanvas = "#screen";

BrowserInput& of(void* user) { return *static_cast<BrowserInput*>(user); }

// Returns keyEvent's answer: true stops the page acting on a key the PC took, false leaves an
// unmapped key to the page.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* user) {
    return of(user).keyEvent(type == EMSCRIPTEN_EVENT_KEYDOWN, event->code, event->shiftKey, event->ctrlKey,
                             event->altKey);
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* user) {
    BrowserInput& input = of(user);
    // A release changes only the buttons, never the pointer.
    if (type != EMSCRIPTEN_EVENT_MOUSEUP) input.pointerEvent(event->targetX, event->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
        input.buttonEvent(type == EMSCRIPTEN_EVENT_MOUSEDOWN, event->button);
    }
    // False lets the page handle mouse events as usual.
    return EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* user) {
    of(user).focusLost();
    return EM_FALSE;
}

// DOM numbers left 0, middle 1, right 2 become mouse bits 1, 4 and 2; other buttons give 0 and
// change nothing.
uint16_t buttonBit(int domButton) {
    switch (domButton) {
        case 0: return 1;
        case 2: return 2;
        case 1: return 4;
        default: return 0;
    }
}

}  // namespace

BrowserInput::BrowserInput() {
    emscripten_set_keydown_callback(kCanvas, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(kCanvas, this, EM_TRUE, onKey);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, onMouse);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
    emscripten_set_blur_callback(kCanvas, this, EM_TRUE, onBlur);
}

// Unregisters with null user data so no event reaches a destroyed object.
BrowserInput::~BrowserInput() {
    emscripten_set_keydown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(kCanvas, nullptr, EM_TRUE, nullptr);
}

bool BrowserInput::keyEvent(bool down, const char* code, bool shift, bool ctrl, bool alt) {
    const std::optional<pc::KeyStroke> key = pcKeyForCode(code, PageModifiers{shift, ctrl, alt});
    // Keys with no PC mapping are not queued and stay with the page.
    if (!key) return false;
    keys_.push_back({down, *key});
    any_ = true;
    wakePage();
    const auto same = [&](const KeyEvent& held) {
        return held.key.scanCode == key->scanCode && held.key.extended == key->extended;
    };
    // held_ keeps one entry per scan code and extended flag, so a repeated keydown replaces the
    // old one and a keyup drops it.
    held_.erase(std::remove_if(held_.begin(), held_.end(), same), held_.end());
    if (down) held_.push_back({true, *key});
    // The PC takes the key; the page does not act on it as well.
    return true;
}

void BrowserInput::pointerEvent(double boxX, double boxY) {
    // Only the latest position is kept; apply moves the pointer once however many moves came in.
    pointer_ = {boxX, boxY};
    moved_ = true;
    any_ = true;
    wakePage();
}

void BrowserInput::buttonEvent(bool down, int domButton) {
    const uint16_t bit = buttonBit(domButton);
    if (down) {
        buttons_ = uint16_t(buttons_ | bit);
        // latched_ holds a press until apply: a press and release between two applies still shows,
        // with buttons_ 0 and latched_ 1 giving the machine 1 once, then 0 at the next apply.
        latched_ = uint16_t(latched_ | bit);
    } else {
        buttons_ = uint16_t(buttons_ & ~bit);
    }
    any_ = true;
    wakePage();
}

void BrowserInput::focusLost() {
    // A keyup for every held key, so the machine lets go of them at the next apply.
    for (const KeyEvent& held : held_) keys_.push_back({false, held.key});
    held_.clear();
    any_ = true;
    wakePage();
}

// Drains the queued keys in order, moves the pointer if it moved, sets the buttons and reports
// whether any event came since the last apply.
bool BrowserInput::apply(pc::Machine& machine, const BrowserView& view) {
    pc::Keyboard& keyboard = pc::Keyboard::of(machine);
    for (const KeyEvent& event : keys_) {
        if (event.down) {
            keyboard.hostKeyDown(event.key);
        } else {
            keyboard.hostKeyUp(event.key);
        }
    }
    keys_.clear();
    pc::MouseDriver& mouse = pc::MouseDriver::of(machine);
    if (moved_ && pointer_) {
        moved_ = false;
        const double x = pointer_->first;
        const double y = pointer_->second;
        movePointer(machine, [&](int width, int height) { return view.toPicture(x, y, width, height); });
    }
    mouse.hostSetButtons(uint16_t(buttons_ | latched_));
    latched_ = 0;
    const bool any = any_;
    any_ = false;
    return any;
}

}  // namespace host
