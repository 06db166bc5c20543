// The stages' choices as steps of a batch conversion, in the order given.
// Colour steps act on the palette before the reduction; picture steps act on
// the reduced picture afterwards, as the stages do one bar after the other.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "common/result.h"
#include "converter/engine/colour/adjustments.h"
#include "converter/engine/picture/picture_geometry.h"

namespace quilton::engine {

struct LevelStep {
    BoostOffsets offsets;
};
struct ThreshStep {};
struct MonoStep {};
struct ZoomStep {
    int16_t factor = 2;  // 2, 3 or 4
    Point at;            // top-left corner of the framed area
};
// Scale's Box: the source rectangle stretched over the destination one.
struct RescaleStep {
    CornerRect source, destination;
};
struct MedianStep {};
struct BlendStep {};
struct BriteStep {};
struct PixelateStep {};
struct FillStep {
    uint8_t colour = 0;
    Point at;
};
struct BoxStep {
    uint8_t colour = 0;
    CornerRect area;
};
// A polyline: one 3-pixel segment from each point to the next.
struct LineStep {
    uint8_t colour = 0;
    std::vector<Point> points;
};

using Step = std::variant<LevelStep, ThreshStep, MonoStep, ZoomStep, RescaleStep, MedianStep, BlendStep, BriteStep,
                          PixelateStep, FillStep, BoxStep, LineStep>;

// Level, Thresh and Mono.
bool isColourStep(const Step& step);

// Whether the step fits on a picture 320 pixels wide and `height` high; a
// point off the picture or a zoom frame that would leave it is a usage
// failure that says so.
common::Result<void> checkStepFits(const Step& step, int height);

}  // namespace quilton::engine
