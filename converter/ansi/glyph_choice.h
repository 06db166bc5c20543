// Turning the chosen template's two colours into one character and one text
// attribute that a text cell can show (background colours 0..7 only).
#pragma once

#include <cstdint>

#include "converter/ansi/cell_templates.h"

namespace quilton {

struct Glyph {
    uint8_t character;
    uint8_t attribute;  // bits 0..3 foreground, 4..6 background; bit 7 never set
};

// t is the template number MatchCell returned and `chosen` its record;
// a non-zero shadeMode enables the medium-shade and solid-block substitutions.
Glyph SelectGlyph(int16_t t, const CellTemplate& chosen, int16_t shadeMode);

}  // namespace quilton
