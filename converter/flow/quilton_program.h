// QUILTON as a program of the virtual PC: its entry point, which the
// executables register with DOS under the name QUILTON.
#pragma once

#include "platform/pc/calls/program_context.h"

namespace quilton {

struct Quilton;

// The main routine over a prepared program state; ends the program through DOS.
int RunQuilton(Quilton& q);
int QuiltonMain(pc::Machine& machine, const pc::ProgramContext& context);

}  // namespace quilton
