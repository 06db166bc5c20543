// What every step needs of the picture it acts on.
#include "converter/batch/steps.h"

#include "converter/tools/rescale.h"
#include "converter/tools/screen_size.h"

namespace quilton::batch {

namespace {

std::string Describe(Point p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// Both ranges are half-open: x must be below the width and y below `height`, so on a 200-row
// picture y = 200 is already off.
std::optional<std::string> PointMisfit(Point p, int height) {
    if (p.x >= 0 && p.x < kScreenWidth && p.y >= 0 && p.y < height) return std::nullopt;
    return "the point " + Describe(p) + " is off the picture (320 x " + std::to_string(height) + ")";
}

// Only the two corners are tested. With left <= right and top <= bottom, that is enough to keep
// the whole rectangle on the picture.
std::optional<std::string> RectMisfit(const Rect& r, int height) {
    if (auto misfit = PointMisfit({r.left, r.top}, height)) return misfit;
    return PointMisfit({r.right, r.bottom}, height);
}

struct Misfit {
    int height;

    // The frame size depends on both factor and height. Its top-left corner may go from (0, 0) to
    // the width and height minus the frame's, and the message states that range.
    std::optional<std::string> operator()(const ZoomStep& zoom) const {
        const ZoomFrame frame = ZoomFrameFor(zoom.factor, height);
        const int lastX = kScreenWidth - frame.width;
        const int lastY = height - frame.height;
        if (zoom.at.x >= 0 && zoom.at.x <= lastX && zoom.at.y >= 0 && zoom.at.y <= lastY) return std::nullopt;
        return "the " + std::to_string(zoom.factor) + "x frame (" + std::to_string(frame.width) + " x " +
               std::to_string(frame.height) + ") at " + Describe(zoom.at) +
               " leaves the picture; its corner goes from (0, 0) to " + Describe({lastX, lastY});
    }
    std::optional<std::string> operator()(const RescaleStep& rescale) const {
        if (auto misfit = RectMisfit(rescale.source, height)) return misfit;
        return RectMisfit(rescale.destination, height);
    }
    std::optional<std::string> operator()(const FillStep& fill) const { return PointMisfit(fill.at, height); }
    std::optional<std::string> operator()(const BoxStep& box) const { return RectMisfit(box.area, height); }
    std::optional<std::string> operator()(const LineStep& line) const {
        for (const Point& p : line.points) {
            if (auto misfit = PointMisfit(p, height)) return misfit;
        }
        return std::nullopt;
    }
    // Steps without coordinates (colour steps, median, blend, brite, 4x4) always fit.
    template <typename Other>
    std::optional<std::string> operator()(const Other&) const {
        return std::nullopt;
    }
};

}  // namespace

bool IsColourStep(const Step& step) {
    return std::holds_alternative<LevelStep>(step) || std::holds_alternative<ThreshStep>(step) ||
           std::holds_alternative<MonoStep>(step);
}

std::optional<std::string> StepMisfit(const Step& step, int height) { return std::visit(Misfit{height}, step); }

}  // namespace quilton::batch
