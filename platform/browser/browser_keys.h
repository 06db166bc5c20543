// Page keys as PC keys: the DOM's key codes (the physical key, whatever the
// layout types) to the make codes of a PC keyboard (set 1), with the modifiers
// held, as the window host maps its keys.
#pragma once

#include <optional>
#include <string_view>

#include "platform/pc/bios/keyboard.h"

namespace host {

struct PageModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// `code` is a KeyboardEvent's code ("KeyA", "Enter", "ControlLeft", ...).
std::optional<pc::KeyStroke> pcKeyForCode(std::string_view code, PageModifiers modifiers);

}  // namespace host
