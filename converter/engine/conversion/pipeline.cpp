/*
 * Runs a batch of steps in two passes over the same list. In the first pass every colour step
 * adjusts the palette choices. Then the shown palette becomes the reduced palette and the source
 * pixels are remapped to it. In the second pass every picture step acts on the reduced pixels.
 * When a full-colour copy is kept, PictureStepper repeats each picture step on it, comparing the
 * reduced picture before and after the step to decide which full colours change. Because each
 * visitor skips the other kind of step, colour steps always take effect before any picture step,
 * wherever they stand in the list.
 */
#include "converter/engine/conversion/pipeline.h"

#include <new>

#include "converter/engine/colour/palette_choices.h"
#include "converter/engine/colour/reduction.h"
#include "converter/engine/conversion/full_colour.h"
#include "converter/engine/picture/filters.h"
#include "converter/engine/picture/paint_shapes.h"
#include "converter/engine/picture/rescale.h"
#include "converter/engine/picture/span_fill.h"

namespace quilton::engine {

namespace {

// Turns a false from a rescale or plane change into std::bad_alloc, so a failed step ends the
// whole run instead of leaving the reduced and full-colour pictures out of step.
void require(bool done) {
    if (!done) throw std::bad_alloc();
}

// Visitor for the first pass: only Level, Thresh and Mono change the choices, and the template
// overload makes every picture step a no-op here.
struct ColourStepper {
    PaletteChoices& choices;

    // Each Level step applies its own offsets; two Level steps both run, in list order.
    void operator()(const LevelStep& level) const { ChooseLevel(choices, level.offsets); }
    void operator()(const ThreshStep&) const { ChooseThresh(choices); }
    void operator()(const MonoStep&) const { ChooseMono(choices); }
    template <typename PictureStep>
    void operator()(const PictureStep&) const {}
};

// Each picture step on the reduced picture, then on the full-colour copy if there is one.
class PictureStepper {
public:
    explicit PictureStepper(StagedPicture& staged) : staged_(staged) {}

    void operator()(const ZoomStep& zoom) {
        rescaleBoth([&](std::span<uint8_t> p) { return ZoomPicture(p, zoom.factor, zoom.at); });
    }
    void operator()(const RescaleStep& r) {
        rescaleBoth([&](std::span<uint8_t> p) { return RescaleRegion(p, r.source, r.destination); });
    }
    void operator()(const PixelateStep&) {
        rescaleBoth([](std::span<uint8_t> p) { return Pixelate4x4(p); });
    }
    // MEDIAN and BRITE give each block one of its own colours, so the full-colour copy can follow
    // the pixel that held the chosen colour.
    void operator()(const MedianStep&) {
        filterChoosingPixels([&](std::span<uint8_t> p) { BlockFilter(p, palette(), kMostFrequentMode); });
    }
    void operator()(const BriteStep&) {
        filterChoosingPixels([&](std::span<uint8_t> p) { BlockFilter(p, palette(), kBrightestMode); });
    }
    // BLEND makes a mixture rather than picking a pixel, so the full-colour block takes the plain
    // average of its four colours instead.
    void operator()(const BlendStep&) {
        BlendFilter(staged_.reduced, palette(), kBlendToBaseColour);
        if (staged_.fullColour) averageBlocks(*staged_.fullColour);
    }
    void operator()(const FillStep& fill) {
        // The reduced pixels are copied only when there is a full-colour copy to update; otherwise
        // before is empty and is never read.
        const std::vector<uint8_t> before = keepBefore();
        const auto x = int16_t(fill.at.x), y = int16_t(fill.at.y);
        // The colour under the start point is read before the fill and passed as the colour being
        // replaced; the coordinates are narrowed to int16_t for SpanFill and pixelOffset.
        SpanFill(staged_.reduced, x, y, fill.colour, staged_.reduced[common::pixelOffset(x, y)]);
        if (staged_.fullColour) followRecolouring(*staged_.fullColour, before, staged_.reduced);
    }
    void operator()(const BoxStep& box) {
        // The reduced picture is painted with the colour number itself, and each full-colour plane
        // with that colour's component through paintPlanes.
        paintBoth(box.colour, [&](std::span<uint8_t> p, uint8_t value) { PaintBox(p, box.area, value); });
    }
    void operator()(const LineStep& line) {
        // Each point joins the next, so n points draw n - 1 segments and a single point draws
        // nothing.
        paintBoth(line.colour, [&](std::span<uint8_t> p, uint8_t value) {
            for (std::size_t i = 1; i < line.points.size(); ++i)
                PaintLine(p, line.points[i - 1], line.points[i], value);
        });
    }
    // Colour steps were already used in the first pass, so here they do nothing.
    template <typename ColourStep>
    void operator()(const ColourStep&) {}

private:
    const common::Palette& palette() const { return staged_.reducedPalette; }

    // Copying the reduced pixels costs a whole picture, so it is done only when a full-colour copy
    // will compare against it.
    std::vector<uint8_t> keepBefore() const { return staged_.fullColour ? staged_.reduced : std::vector<uint8_t>{}; }

    // The reduced picture changes first; if that fails, the throw comes before the full-colour
    // copy is touched.
    void rescaleBoth(const PlaneChange& rescale) {
        require(rescale(staged_.reduced));
        if (staged_.fullColour) require(changePlanes(*staged_.fullColour, rescale));
    }

    void filterChoosingPixels(const std::function<void(std::span<uint8_t>)>& filter) {
        const std::vector<uint8_t> before = keepBefore();
        filter(staged_.reduced);
        if (staged_.fullColour) followChosenPixels(*staged_.fullColour, before, staged_.reduced);
    }

    void paintBoth(uint8_t colour, const PlanePaint& paint) {
        paint(staged_.reduced, colour);
        if (staged_.fullColour) paintPlanes(*staged_.fullColour, colour, paint);
    }

    // Refers to the StagedPicture built in runSteps, so the stepper must not outlive it.
    StagedPicture& staged_;
};

}  // namespace

StagedPicture runSteps(const common::IndexedPicture& source, std::span<const Step> steps, bool keepFullColour) {
    PaletteChoices choices;
    StartPaletteChoices(choices, source.palette);
    // First pass: the colour steps, in list order; picture steps are skipped here.
    for (const Step& step : steps) std::visit(ColourStepper{choices}, step);

    // The preview the Color stage shows becomes the working palette; every
    // entry then stands for its base colour.
    StagedPicture staged;
    staged.reducedPalette = common::sixBitPalette(choices.ShownPalette);
    RemapTable remap{};
    BuildRemapTable(staged.reducedPalette, remap);
    // The reduced palette is installed before any picture step below runs.
    SetReducedPalette(staged.reducedPalette);
    staged.reduced = source.pixels;
    RemapPixels(staged.reduced, remap);
    // The full-colour copy is made from the original indices through choices.PreviewSource, not
    // the reduced palette, so it holds colours from before the reduction.
    if (keepFullColour) staged.fullColour = fullColourOf(source.pixels, choices.PreviewSource);

    PictureStepper stepper(staged);
    // Second pass over the same list: the picture steps in order, each on the reduced pixels and
    // then on the copy.
    for (const Step& step : steps) std::visit(stepper, step);
    return staged;
}

}  // namespace quilton::engine
