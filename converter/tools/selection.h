// Choosing a region with the mouse and the Scale bar's rescale tools: the
// rubber-band selection, Box (source and destination rectangles) and the
// 2x/3x/4x zoom frame whose contents are stretched over the whole screen.
#pragma once

#include <cstdint>

#include "converter/engine/picture/picture_geometry.h"
#include "converter/ui/ui_context.h"

namespace quilton {

// Writes the region's corners (left <= right, top <= bottom) unless the user
// cancels before the first corner; SelectionCancelled tells a cancel.
void SelectRegion(UiContext& ui, engine::CornerRect& region, int16_t& SelectionCancelled);

// Both set PictureChanged to 1 after a rescale they carried out and leave
// SelectionCancelled at 0. A Box whose source corners share a column or a row
// has no scale factor and is taken as a cancel: nothing is rescaled and
// PictureChanged stays as it was.
void BoxRescale(UiContext& ui, int16_t& SelectionCancelled, int16_t& PictureChanged);
void ZoomRescale(UiContext& ui, int16_t factor, int16_t& SelectionCancelled, int16_t& PictureChanged);

inline constexpr const char* kNoRescaleCopy = "not enough memory for the rescale working copy";

// RescaleRegion on the display memory; ends the program through
// Services::FatalError when its working copy cannot be had.
void RescaleScreen(UiContext& ui, const engine::CornerRect& source, const engine::CornerRect& destination);

}  // namespace quilton
