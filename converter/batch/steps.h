// The stages' choices as steps of a batch conversion, in the order given.
// Colour steps act on the palette before the reduction; picture steps act on
// the reduced picture afterwards, as the stages do one bar after the other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "converter/colour/adjustments.h"

namespace quilton::batch {

struct Point {
    int x = 0, y = 0;
};

// Corners included, left <= right and top <= bottom.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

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
// As on the screen, a rectangle's right column and bottom row are the
// corners the user chose, and the rescale takes the area up to them.
struct RescaleStep {
    Rect source, destination;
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
    Rect area;
};
// A polyline: one 3-pixel segment from each point to the next.
struct LineStep {
    uint8_t colour = 0;
    std::vector<Point> points;
};

using Step = std::variant<LevelStep, ThreshStep, MonoStep, ZoomStep, RescaleStep, MedianStep, BlendStep, BriteStep,
                          PixelateStep, FillStep, BoxStep, LineStep>;

// Level, Thresh and Mono.
bool IsColourStep(const Step& step);

// Why the step does not fit on a picture 320 pixels wide and `height` high
// (a point off the picture, a zoom frame that would leave it), or nothing.
std::optional<std::string> StepMisfit(const Step& step, int height);

}  // namespace quilton::batch
