// Small full-colour pictures for the cell matchers' tests: cells of noise,
// smooth ramps and hard two-colour edges, so that every kind of glyph has a
// chance.
#pragma once

#include "converter/engine/picture/full_colour_picture.h"

namespace quiltest {

// `columns` x `rows` cells of 4 x 8 pixels; the noise comes from `seed`.
quilton::engine::FullColourPicture MixedCellsPicture(int columns, int rows, unsigned seed);

}  // namespace quiltest
