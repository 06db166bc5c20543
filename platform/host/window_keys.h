// Host keys as PC keys: SDL scancodes to the make codes of a PC keyboard
// (set 1), with the modifiers held. Modifier keys go through as keys of
// their own, so the shift state follows them while they are held.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/pc/bios/keyboard.h"

namespace host {

std::optional<pc::KeyStroke> pcKeyForScancode(SDL_Scancode scancode, Uint16 modifiers);

}  // namespace host
