// The start-up on the text screen: the panel, the four checks with their
// check marks, and the key that starts the graphics stages.
#pragma once

#include "converter/flow/quilton_state.h"

namespace quilton {

// Returns when every check passed and a key was pressed; a failed check ends
// the program with status 1.
void StartUp(Quilton& q);
[[noreturn]] void FailStartUp(Quilton& q, const char* message);

}  // namespace quilton
