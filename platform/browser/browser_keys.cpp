// The key table: DOM key codes to PC make codes.
#include "platform/browser/browser_keys.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace host {

namespace {

// One row of the key table: the DOM code it answers to, the make code sent for it, whether it goes
// out as an extended key, and whether it is itself a modifier, which keeps the held modifiers off
// its own stroke.
struct PcKey {
    std::string_view code;
    uint8_t scanCode = 0;
    bool extended = false;
    bool modifier = false;
};

// Different DOM codes may share a make code, as Backslash and IntlBackslash do, and then the page
// cannot tell them apart. Only the extended flag separates rows such as Enter and NumpadEnter, or
// the keypad digits and the arrow and paging keys that share their make codes. A code missing from
// this table produces no stroke at all.
constexpr std::array kPcKeys = {
    PcKey{"KeyA", 0x1E},
    PcKey{"KeyB", 0x30},
    PcKey{"KeyC", 0x2E},
    PcKey{"KeyD", 0x20},
    PcKey{"KeyE", 0x12},
    PcKey{"KeyF", 0x21},
    PcKey{"KeyG", 0x22},
    PcKey{"KeyH", 0x23},
    PcKey{"KeyI", 0x17},
    PcKey{"KeyJ", 0x24},
    PcKey{"KeyK", 0x25},
    PcKey{"KeyL", 0x26},
    PcKey{"KeyM", 0x32},
    PcKey{"KeyN", 0x31},
    PcKey{"KeyO", 0x18},
    PcKey{"KeyP", 0x19},
    PcKey{"KeyQ", 0x10},
    PcKey{"KeyR", 0x13},
    PcKey{"KeyS", 0x1F},
    PcKey{"KeyT", 0x14},
    PcKey{"KeyU", 0x16},
    PcKey{"KeyV", 0x2F},
    PcKey{"KeyW", 0x11},
    PcKey{"KeyX", 0x2D},
    PcKey{"KeyY", 0x15},
    PcKey{"KeyZ", 0x2C},
    PcKey{"Digit1", 0x02},
    PcKey{"Digit2", 0x03},
    PcKey{"Digit3", 0x04},
    PcKey{"Digit4", 0x05},
    PcKey{"Digit5", 0x06},
    PcKey{"Digit6", 0x07},
    PcKey{"Digit7", 0x08},
    PcKey{"Digit8", 0x09},
    PcKey{"Digit9", 0x0A},
    PcKey{"Digit0", 0x0B},
    PcKey{"F1", 0x3B},
    PcKey{"F2", 0x3C},
    PcKey{"F3", 0x3D},
    PcKey{"F4", 0x3E},
    PcKey{"F5", 0x3F},
    PcKey{"F6", 0x40},
    PcKey{"F7", 0x41},
    PcKey{"F8", 0x42},
    PcKey{"F9", 0x43},
    PcKey{"F10", 0x44},
    PcKey{"F11", 0x57},
    PcKey{"F12", 0x58},
    PcKey{"Escape", 0x01},
    PcKey{"Minus", 0x0C},
    PcKey{"Equal", 0x0D},
    PcKey{"Backspace", 0x0E},
    PcKey{"Tab", 0x0F},
    PcKey{"BracketLeft", 0x1A},
    PcKey{"BracketRight", 0x1B},
    PcKey{"Enter", 0x1C},
    PcKey{"Semicolon", 0x27},
    PcKey{"Quote", 0x28},
    PcKey{"Backquote", 0x29},
    PcKey{"Backslash", 0x2B},
    PcKey{"IntlBackslash", 0x2B},
    PcKey{"Comma", 0x33},
    PcKey{"Period", 0x34},
    PcKey{"Slash", 0x35},
    PcKey{"Space", 0x39},
    PcKey{"CapsLock", 0x3A},
    PcKey{"NumLock", 0x45},
    PcKey{"ScrollLock", 0x46},
    PcKey{"NumpadMultiply", 0x37},
    PcKey{"Numpad7", 0x47},
    PcKey{"Numpad8", 0x48},
    PcKey{"Numpad9", 0x49},
    PcKey{"NumpadSubtract", 0x4A},
    PcKey{"Numpad4", 0x4B},
    PcKey{"Numpad5", 0x4C},
    PcKey{"Numpad6", 0x4D},
    PcKey{"NumpadAdd", 0x4E},
    PcKey{"Numpad1", 0x4F},
    PcKey{"Numpad2", 0x50},
    PcKey{"Numpad3", 0x51},
    PcKey{"Numpad0", 0x52},
    PcKey{"NumpadDecimal", 0x53},
    PcKey{"NumpadEnter", 0x1C, true},
    PcKey{"NumpadDivide", 0x35, true},
    PcKey{"ShiftLeft", 0x2A, false, true},
    PcKey{"ShiftRight", 0x36, false, true},
    PcKey{"ControlLeft", 0x1D, false, true},
    PcKey{"ControlRight", 0x1D, true, true},
    PcKey{"AltLeft", 0x38, false, true},
    PcKey{"AltRight", 0x38, true, true},
    PcKey{"Home", 0x47, true},
    PcKey{"ArrowUp", 0x48, true},
    PcKey{"PageUp", 0x49, true},
    PcKey{"ArrowLeft", 0x4B, true},
    PcKey{"ArrowRight", 0x4D, true},
    PcKey{"End", 0x4F, true},
    PcKey{"ArrowDown", 0x50, true},
    PcKey{"PageDown", 0x51, true},
    PcKey{"Insert", 0x52, true},
    PcKey{"Delete", 0x53, true},
};

}  // namespace

// The search runs front to back and matches the code exactly. For "KeyA" with Shift held, it
// returns that row's make code with extended false and shift true. For "ShiftLeft" the shift flag
// stays false, because that row is a modifier.
std::optional<pc::KeyStroke> pcKeyForCode(std::string_view code, PageModifiers modifiers) {
    const auto key = std::find_if(kPcKeys.begin(), kPcKeys.end(), [&](const PcKey& k) { return k.code == code; });
    // Codes not in the table, whatever the page sends for keys a PC keyboard lacks, give nullopt
    // rather than a stroke with an empty make code.
    if (key == kPcKeys.end()) return std::nullopt;
    pc::KeyStroke stroke;
    stroke.scanCode = key->scanCode;
    stroke.extended = key->extended;
    // A modifier key is not modified by itself.
    if (key->modifier) return stroke;
    stroke.shift = modifiers.shift;
    stroke.ctrl = modifiers.ctrl;
    stroke.alt = modifiers.alt;
    return stroke;
}

}  // namespace host
