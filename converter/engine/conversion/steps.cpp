// What every step needs of the picture it acts on.
#include "converter/engine/conversion/steps.h"

#include <string>

#include "converter/engine/picture/rescale.h"

namespace quilton::engine {

namespace {

std::string Describe(Point p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

using common::Result;

Result<void> CheckPoint(Point p, int height) {
    if (p.x >= 0 && p.x < kPictureWidth && p.y >= 0 && p.y < height) return {};
    return common::usageFailure("the point " + Describe(p) + " is off the picture (" + std::to_string(kPictureWidth) +
                                " x " + std::to_string(height) + ")");
}

Result<void> CheckRect(const CornerRect& r, int height) {
    if (Result<void> fits = CheckPoint({r.left, r.top}, height); !fits) return fits;
    return CheckPoint({r.right, r.bottom}, height);
}

struct FitCheck {
    int height;

    Result<void> operator()(const ZoomStep& zoom) const {
        const ZoomFrame frame = ZoomFrameFor(zoom.factor, height);
        const int lastX = kPictureWidth - frame.width;
        const int lastY = height - frame.height;
        if (zoom.at.x >= 0 && zoom.at.x <= lastX && zoom.at.y >= 0 && zoom.at.y <= lastY) return {};
        return common::usageFailure("the " + std::to_string(zoom.factor) + "x frame (" + std::to_string(frame.width) +
                                    " x " + std::to_string(frame.height) + ") at " + Describe(zoom.at) +
                                    " leaves the picture; its corner goes from (0, 0) to " + Describe({lastX, lastY}));
    }
    Result<void> operator()(const RescaleStep& rescale) const {
        if (Result<void> fits = CheckRect(rescale.source, height); !fits) return fits;
        return CheckRect(rescale.destination, height);
    }
    Result<void> operator()(const FillStep& fill) const { return CheckPoint(fill.at, height); }
    Result<void> operator()(const BoxStep& box) const { return CheckRect(box.area, height); }
    Result<void> operator()(const LineStep& line) const {
        for (const Point& p : line.points) {
            if (Result<void> fits = CheckPoint(p, height); !fits) return fits;
        }
        return {};
    }
    template <typename Other>
    Result<void> operator()(const Other&) const {
        return {};
    }
};

}  // namespace

bool IsColourStep(const Step& step) {
    return std::holds_alternative<LevelStep>(step) || std::holds_alternative<ThreshStep>(step) ||
           std::holds_alternative<MonoStep>(step);
}

common::Result<void> checkStepFits(const Step& step, int height) { return std::visit(FitCheck{height}, step); }

}  // namespace quilton::engine
