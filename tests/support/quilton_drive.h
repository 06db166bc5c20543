// The script that drives QUILTON through the same choices as a quilconv
// command line: Level keys, Thresh and Mono on the Color bar; the zoom frame
// and Box on the Scale bar; the filters; the colour picker, Fill, Box and
// Line on the Paint bar; each change kept with Yes; the Scan style last.
// The options must name the stages' steps in the stages' order.
#pragma once

#include <string>
#include <vector>

#include "tests/support/bar_clicks.h"

namespace quiltest {

Script QuiltonScriptFor(const std::vector<std::string>& quilconvOptions);

}  // namespace quiltest
