// The scancode table: SDL's USB-ordered scancodes to PC make codes.
#include "platform/host/window_keys.h"

#include <array>

namespace host {

namespace {

// Each entry holds the set 1 make code, whether the code is sent after the extended prefix, and
// whether the key is Shift, Ctrl or Alt. pcKeyForScancode reports modifier keys without modifier
// flags.
struct PcKey {
    uint8_t scanCode = 0;  // 0: no PC key
    bool extended = false;
    bool modifier = false;
};

constexpr std::array<PcKey, SDL_NUM_SCANCODES> buildTable() {
    std::array<PcKey, SDL_NUM_SCANCODES> t{};
    // Entries are indexed by the letter's distance from SDL_SCANCODE_A, because SDL numbers A to Z
    // consecutively.
    constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = {kLetters[i]};
    // SDL places 0 after 9, so 1 to 9 are counted up from 0x02 (3 gets 0x04) and 0 is set on its
    // own.
    for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_1 + i] = {uint8_t(0x02 + i)};
    t[SDL_SCANCODE_0] = {0x0B};
    // F11 and F12 are set on their own because their codes, set next, do not continue this run.
    for (int i = 0; i < 10; ++i) t[SDL_SCANCODE_F1 + i] = {uint8_t(0x3B + i)};
    t[SDL_SCANCODE_F11] = {0x57};
    t[SDL_SCANCODE_F12] = {0x58};

    t[SDL_SCANCODE_ESCAPE] = {0x01};
    t[SDL_SCANCODE_MINUS] = {0x0C};
    t[SDL_SCANCODE_EQUALS] = {0x0D};
    t[SDL_SCANCODE_BACKSPACE] = {0x0E};
    t[SDL_SCANCODE_TAB] = {0x0F};
    t[SDL_SCANCODE_LEFTBRACKET] = {0x1A};
    t[SDL_SCANCODE_RIGHTBRACKET] = {0x1B};
    t[SDL_SCANCODE_RETURN] = {0x1C};
    t[SDL_SCANCODE_SEMICOLON] = {0x27};
    t[SDL_SCANCODE_APOSTROPHE] = {0x28};
    t[SDL_SCANCODE_GRAVE] = {0x29};
    t[SDL_SCANCODE_BACKSLASH] = {0x2B};
    // The extra key of non-US layouts gives the same code as backslash.
    t[SDL_SCANCODE_NONUSBACKSLASH] = {0x2B};
    t[SDL_SCANCODE_COMMA] = {0x33};
    t[SDL_SCANCODE_PERIOD] = {0x34};
    t[SDL_SCANCODE_SLASH] = {0x35};
    t[SDL_SCANCODE_SPACE] = {0x39};
    t[SDL_SCANCODE_CAPSLOCK] = {0x3A};
    t[SDL_SCANCODE_NUMLOCKCLEAR] = {0x45};
    t[SDL_SCANCODE_SCROLLLOCK] = {0x46};

    t[SDL_SCANCODE_KP_MULTIPLY] = {0x37};
    t[SDL_SCANCODE_KP_7] = {0x47};
    t[SDL_SCANCODE_KP_8] = {0x48};
    t[SDL_SCANCODE_KP_9] = {0x49};
    t[SDL_SCANCODE_KP_MINUS] = {0x4A};
    t[SDL_SCANCODE_KP_4] = {0x4B};
    t[SDL_SCANCODE_KP_5] = {0x4C};
    t[SDL_SCANCODE_KP_6] = {0x4D};
    t[SDL_SCANCODE_KP_PLUS] = {0x4E};
    t[SDL_SCANCODE_KP_1] = {0x4F};
    t[SDL_SCANCODE_KP_2] = {0x50};
    t[SDL_SCANCODE_KP_3] = {0x51};
    t[SDL_SCANCODE_KP_0] = {0x52};
    t[SDL_SCANCODE_KP_PERIOD] = {0x53};
    // Keypad Enter and divide share their codes with Return and slash and differ only by the
    // extended flag.
    t[SDL_SCANCODE_KP_ENTER] = {0x1C, true};
    t[SDL_SCANCODE_KP_DIVIDE] = {0x35, true};

    t[SDL_SCANCODE_LSHIFT] = {0x2A, false, true};
    t[SDL_SCANCODE_RSHIFT] = {0x36, false, true};
    t[SDL_SCANCODE_LCTRL] = {0x1D, false, true};
    // Right Ctrl and Alt use the left keys' codes with the extended flag, while each Shift key has
    // a code of its own.
    t[SDL_SCANCODE_RCTRL] = {0x1D, true, true};
    t[SDL_SCANCODE_LALT] = {0x38, false, true};
    t[SDL_SCANCODE_RALT] = {0x38, true, true};

    // The navigation keys reuse the keypad digits' codes and are told apart by the extended flag.
    t[SDL_SCANCODE_HOME] = {0x47, true};
    t[SDL_SCANCODE_UP] = {0x48, true};
    t[SDL_SCANCODE_PAGEUP] = {0x49, true};
    t[SDL_SCANCODE_LEFT] = {0x4B, true};
    t[SDL_SCANCODE_RIGHT] = {0x4D, true};
    t[SDL_SCANCODE_END] = {0x4F, true};
    t[SDL_SCANCODE_DOWN] = {0x50, true};
    t[SDL_SCANCODE_PAGEDOWN] = {0x51, true};
    t[SDL_SCANCODE_INSERT] = {0x52, true};
    t[SDL_SCANCODE_DELETE] = {0x53, true};
    return t;
}

// The table is built at compile time; every scancode not set above stays zero and maps to no key.
constexpr std::array<PcKey, SDL_NUM_SCANCODES> kPcKeys = buildTable();

}  // namespace

std::optional<pc::KeyStroke> pcKeyForScancode(SDL_Scancode scancode, Uint16 modifiers) {
    // This guards the table index, since SDL_Scancode is an enum.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return std::nullopt;
    const PcKey key = kPcKeys[std::size_t(scancode)];
    if (key.scanCode == 0) return std::nullopt;
    pc::KeyStroke stroke;
    stroke.scanCode = key.scanCode;
    stroke.extended = key.extended;
    // A modifier key is not modified by itself.
    if (key.modifier) return stroke;
    // Other keys carry the host modifier state passed in, so Shift held with A gives A's code with
    // shift set.
    stroke.shift = (modifiers & KMOD_SHIFT) != 0;
    stroke.ctrl = (modifiers & KMOD_CTRL) != 0;
    stroke.alt = (modifiers & KMOD_ALT) != 0;
    return stroke;
}

}  // namespace host
