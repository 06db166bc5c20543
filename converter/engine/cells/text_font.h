// The 8 x 16 font by which converted cells are judged and previewed: the code
// page 437 font of the text screen, but with the upper half block as the VGA
// console fonts of Debian's console-setup draw it, rows 0 to 6, so that a
// picture is matched to what terminals using those fonts show.
#pragma once

#include "converter/engine/cells/glyph_coverage.h"

namespace quilton::engine {

const Font8x16& textFont();

}  // namespace quilton::engine
