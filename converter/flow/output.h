// The end of a run that picked a character style: QUIL.ANS written cell by
// cell, graphics mode left, the file listed on the console.
#pragma once

#include "converter/flow/quilton_state.h"

namespace quilton {

[[noreturn]] void WriteAndShowOutput(Quilton& q);

}  // namespace quilton
