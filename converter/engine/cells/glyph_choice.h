// Turning the chosen template's two colours into one character and one text
// attribute that a text cell can show (background colours 0..7 only).
#pragma once

#include <cstdint>

#include "converter/engine/cells/cell_templates.h"
#include "converter/engine/cells/glyph.h"

namespace quilton::engine {

// The glyph's attribute never has the blink bit set. t is the template number MatchCell returned and `chosen` its record;
// a non-zero shadeMode enables the medium-shade and solid-block substitutions.
Glyph SelectGlyph(int16_t t, const CellTemplate& chosen, int16_t shadeMode);

}  // namespace quilton::engine
