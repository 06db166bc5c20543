// The stage bars drawn over the top strip of the picture, the Keep Changes
// bar that follows every rescale, filter and fill, and the two copies between
// the picture and its backup.
#pragma once

#include <cstdint>

#include "converter/flow/quilton_state.h"

namespace quilton {

int16_t ColorBar(Quilton& q);   // 0 Level, 1 Thresh, 2 Mono, 3 Next
int16_t ScaleBar(Quilton& q);   // runs the rescale tools; 4 once Next is chosen
int16_t FilterBar(Quilton& q);  // runs the filters; 4 once Next is chosen
int16_t PaintBar(Quilton& q);   // 0 Color, 1 Fill, 2 Box, 3 Line, 4 Next
int16_t ScanBar(Quilton& q);    // 0 shade style, 1 half-block style, 2 Quit

void KeepChanges(Quilton& q);
void CommitPicture(Quilton& q);
void RestorePicture(Quilton& q);

}  // namespace quilton
