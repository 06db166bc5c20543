/*
 * Runs a conversion's steps on a source picture in two passes. The first pass folds only the
 * colour steps, in order, into PaletteChoices; the resulting shown palette becomes the working
 * palette, and the source pixels are remapped onto it. The second pass runs only the picture
 * steps, in order, on that reduced picture. When a full-colour copy is kept, the same change is
 * applied to the copy too, so the two stay pixel for pixel aligned. A rescale that reports failure
 * is raised as std::bad_alloc.
 */
#include "converter/batch/pipeline.h"

#include <new>

#include "converter/batch/full_colour.h"
#include "converter/colour/palette_choices.h"
#include "converter/colour/reduction.h"
#include "converter/tools/filters.h"
#include "converter/tools/paint_shapes.h"
#include "converter/tools/rescale.h"
#include "converter/tools/screen_size.h"
#include "converter/tools/span_fill.h"

namespace quilton::batch {

namespace {

// Turns a false result from a rescaling tool into std::bad_alloc, so a failed step ends the run
// instead of yielding a half-changed picture.
void Require(bool done) {
    if (!done) throw std::bad_alloc();
}

// Visited for every step. Picture steps land on the template overload and do nothing, so only
// Level, Thresh and Mono change the choices.
struct ColourStepper {
    PaletteChoices& choices;

    void operator()(const LevelStep& level) const { ChooseLevel(choices, level.offsets); }
    void operator()(const ThreshStep&) const { ChooseThresh(choices); }
    void operator()(const MonoStep&) const { ChooseMono(choices); }
    template <typename PictureStep>
    void operator()(const PictureStep&) const {}
};

// Each picture step on the reduced picture, then on the full-colour copy if there is one.
class PictureStepper {
public:
    // Holds a reference: the StagedPicture must outlive the stepper, and every visit changes it in
    // place.
    explicit PictureStepper(StagedPicture& staged) : staged_(staged) {}

    // The zoom corner is narrowed to int16_t, the type ZoomPicture takes. The same lambda is
    // applied to the reduced picture and to each full-colour plane.
    void operator()(const ZoomStep& zoom) {
        Rescale(
            [&](std::span<uint8_t> p) { return ZoomPicture(p, zoom.factor, int16_t(zoom.at.x), int16_t(zoom.at.y)); });
    }
    void operator()(const RescaleStep& r) {
        Rescale([&](std::span<uint8_t> p) {
            return RescaleRegion(p, int16_t(r.source.left), int16_t(r.source.top), int16_t(r.source.right),
                                 int16_t(r.source.bottom), int16_t(r.destination.left), int16_t(r.destination.top),
                                 int16_t(r.destination.right), int16_t(r.destination.bottom));
        });
    }
    void operator()(const PixelateStep&) {
        Rescale([](std::span<uint8_t> p) { return Pixelate4x4(p); });
    }
    // The filter picks its pixels by the reduced palette. The full-colour copy then takes over
    // whichever pixels were chosen, by comparing the picture before and after.
    void operator()(const MedianStep&) {
        ChoosingFilter([&](std::span<uint8_t> p) { BlockFilter(p, palette(), kMostFrequentMode); });
    }
    void operator()(const BriteStep&) {
        ChoosingFilter([&](std::span<uint8_t> p) { BlockFilter(p, palette(), kBrightestMode); });
    }
    // The reduced picture is blended against its palette. The full-colour copy is not made to
    // follow the blend pixel by pixel; its blocks are averaged instead.
    void operator()(const BlendStep&) {
        BlendFilter(staged_.reduced, palette(), 0);
        if (staged_.fullColour) AverageBlocks(*staged_.fullColour);
    }
    // The colour being replaced is the seed pixel's value, read before the fill, from a row-major
    // plane kScreenWidth pixels wide. Example: the point (5, 2) is index 2 * kScreenWidth + 5.
    void operator()(const FillStep& fill) {
        const std::vector<uint8_t> before = KeepBefore();
        const auto x = int16_t(fill.at.x), y = int16_t(fill.at.y);
        SpanFill(staged_.reduced, x, y, fill.colour, staged_.reduced[std::size_t(y) * kScreenWidth + std::size_t(x)]);
        if (staged_.fullColour) FollowRecolouring(*staged_.fullColour, before, staged_.reduced);
    }
    void operator()(const BoxStep& box) {
        const Rect& a = box.area;
        Paint(box.colour,
              [&](std::span<uint8_t> p, uint8_t value) { PaintBox(p, a.left, a.top, a.right, a.bottom, value); });
    }
    void operator()(const LineStep& line) {
        Paint(line.colour, [&](std::span<uint8_t> p, uint8_t value) {
            // Each segment joins two consecutive points, so n points draw n - 1 segments. A single
            // point or an empty list draws nothing.
            for (std::size_t i = 1; i < line.points.size(); ++i) {
                const Point& from = line.points[i - 1];
                const Point& to = line.points[i];
                PaintLine(p, from.x, from.y, to.x, to.y, value);
            }
        });
    }
    template <typename ColourStep>
    void operator()(const ColourStep&) {}

private:
    const common::Palette& palette() const { return staged_.reducedPalette; }

    // Without a full-colour copy the before image is never used, so an empty vector avoids copying
    // the picture.
    std::vector<uint8_t> KeepBefore() const { return staged_.fullColour ? staged_.reduced : std::vector<uint8_t>{}; }

    // The reduced picture changes first, then every full-colour plane. A failure in either part
    // throws at once.
    void Rescale(const PlaneChange& rescale) {
        Require(rescale(staged_.reduced));
        if (staged_.fullColour) Require(ChangePlanes(*staged_.fullColour, rescale));
    }

    void ChoosingFilter(const std::function<void(std::span<uint8_t>)>& filter) {
        const std::vector<uint8_t> before = KeepBefore();
        filter(staged_.reduced);
        if (staged_.fullColour) FollowChosenPixels(*staged_.fullColour, before, staged_.reduced);
    }

    void Paint(uint8_t colour, const PlanePaint& paint) {
        paint(staged_.reduced, colour);
        if (staged_.fullColour) PaintPlanes(*staged_.fullColour, colour, paint);
    }

    StagedPicture& staged_;
};

}  // namespace

// Every colour step is applied before the palette is fixed and every picture step after it,
// whatever their order in `steps`. CheckSteps has already rejected a colour step placed after a
// picture step.
StagedPicture RunSteps(const SourcePicture& source, std::span<const Step> steps, bool keepFullColour) {
    PaletteChoices choices;
    StartPaletteChoices(choices, source.palette);
    for (const Step& step : steps) std::visit(ColourStepper{choices}, step);

    // The preview the Color stage shows becomes the working palette; every
    // entry then stands for its base colour.
    StagedPicture staged;
    // The working palette and the remap table both come from the shown palette, so each pixel is
    // moved to the entry that now stands for its colour.
    staged.reducedPalette = common::sixBitPalette(choices.ShownPalette);
    RemapTable remap{};
    BuildRemapTable(staged.reducedPalette, remap);
    SetReducedPalette(staged.reducedPalette);
    staged.reduced = source.pixels;
    RemapPixels(staged.reduced, remap);
    // The full-colour copy is taken from the unreduced source before any picture step, so it
    // receives the same sequence of changes as the reduced picture.
    if (keepFullColour) staged.fullColour = FullColourOf(source.pixels, choices.PreviewSource);

    PictureStepper stepper(staged);
    for (const Step& step : steps) std::visit(stepper, step);
    return staged;
}

}  // namespace quilton::batch
