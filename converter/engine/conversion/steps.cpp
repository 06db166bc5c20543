// What every step needs of the picture it acts on.
#include "converter/engine/conversion/steps.h"

#include <string>

#include "converter/engine/picture/rescale.h"

namespace quilton::engine {

namespace {

// Formats a point as "(x, y)" for the failure messages.
std::string describe(Point p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

using common::Result;

Result<void> checkPoint(Point p, int height) {
    // Bounds are half-open: on a 320 x 200 picture (319, 199) fits and (320, 0) does not.
    if (p.x >= 0 && p.x < kPictureWidth && p.y >= 0 && p.y < height) return {};
    return common::usageFailure("the point " + describe(p) + " is off the picture (" + std::to_string(kPictureWidth) +
                                " x " + std::to_string(height) + ")");
}

// Only the two given corners are checked; once both lie on the picture, every pixel between them
// does too, whichever order the corners were clicked in.
Result<void> checkRect(const CornerRect& r, int height) {
    if (Result<void> fits = checkPoint({r.left, r.top}, height); !fits) return fits;
    return checkPoint({r.right, r.bottom}, height);
}

struct FitCheck {
    int height;

    Result<void> operator()(const ZoomStep& zoom) const {
        // The frame's size depends on both factor and height; its top-left corner may range from
        // (0, 0) to (lastX, lastY), the last position that keeps the whole frame on the picture.
        const ZoomFrame frame = ZoomFrameFor(zoom.factor, height);
        const int lastX = kPictureWidth - frame.width;
        const int lastY = height - frame.height;
        if (zoom.at.x >= 0 && zoom.at.x <= lastX && zoom.at.y >= 0 && zoom.at.y <= lastY) return {};
        return common::usageFailure("the " + std::to_string(zoom.factor) + "x frame (" + std::to_string(frame.width) +
                                    " x " + std::to_string(frame.height) + ") at " + describe(zoom.at) +
                                    " leaves the picture; its corner goes from (0, 0) to " + describe({lastX, lastY}));
    }
    Result<void> operator()(const RescaleStep& rescale) const {
        if (Result<void> fits = checkRect(rescale.source, height); !fits) return fits;
        return checkRect(rescale.destination, height);
    }
    Result<void> operator()(const FillStep& fill) const { return checkPoint(fill.at, height); }
    Result<void> operator()(const BoxStep& box) const { return checkRect(box.area, height); }
    // The first point off the picture is the one reported; an empty point list passes.
    Result<void> operator()(const LineStep& line) const {
        for (const Point& p : line.points) {
            if (Result<void> fits = checkPoint(p, height); !fits) return fits;
        }
        return {};
    }
    // Steps with no points or rectangles, the colour steps and the filters, always fit.
    template <typename Other>
    Result<void> operator()(const Other&) const {
        return {};
    }
};

}  // namespace

// These are exactly the steps ColourStepper acts on in the first pass of runSteps.
bool isColourStep(const Step& step) {
    return std::holds_alternative<LevelStep>(step) || std::holds_alternative<ThreshStep>(step) ||
           std::holds_alternative<MonoStep>(step);
}

common::Result<void> checkStepFits(const Step& step, int height) { return std::visit(FitCheck{height}, step); }

}  // namespace quilton::engine
