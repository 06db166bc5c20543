/*
 * Turns a quilconv argument list into a Script of clicks and key strokes that takes QUILTON
 * through the same conversion. The options go through the converter's own parser, and each parsed
 * step then reaches a Driver in two moves: ReachStage clicks Next up to the step's bar, then
 * std::visit adds the step's own clicks. Driver carries what the program keeps between steps: the
 * current bar, the Level offsets already set, whether Thresh or Mono has run, and the colour
 * picked. A step of an earlier stage than the one before it throws.
 */
#include "tests/support/quilton_drive.h"

#include <array>
#include <stdexcept>
#include <variant>

#include "converter/engine/options/options.h"

namespace quiltest {

namespace {

using namespace quilton::engine;

// The stages in the order QUILTON shows their bars.
enum class Stage { Color, Scale, Filter, Paint };

// Median, Blend, Brite, Pixelate and every other step that is neither colour, scale nor paint
// lands on the Filter bar.
Stage StageOf(const Step& step) {
    if (isColourStep(step)) return Stage::Color;
    if (std::holds_alternative<ZoomStep>(step) || std::holds_alternative<RescaleStep>(step)) return Stage::Scale;
    if (std::holds_alternative<FillStep>(step) || std::holds_alternative<BoxStep>(step) ||
        std::holds_alternative<LineStep>(step)) {
        return Stage::Paint;
    }
    return Stage::Filter;
}

// Indexed by the Stage value, so this order must follow the enum: kNextOf[1] is the Scale bar's
// Next.
constexpr Spot kNextOf[] = {kColorNext, kScaleNext, kFilterNext, kPaintNext};

// A point on the face of the colour picker's button for `colour`.
Spot ColourButton(int colour) { return Spot{54 + 34 * (colour % 8) + 10, (colour < 8 ? 3 : 26) + 10}; }

Script& ClickAt(Script& s, Point p, const char* button = "left") { return s.Click(Spot{p.x, p.y}, button); }

class Driver {
public:
    Script script;

    Driver() { script.line("key space"); }

    void operator()(const LevelStep& level) {
        script.Click(kColorLevel);
        // After a Thresh or Mono step, every later Level counts from zero offsets again.
        if (thresholdOrGrey_) offsets_ = {};
        const int16_t target[3] = {level.offsets.BoostRed, level.offsets.BoostGreen, level.offsets.BoostBlue};
        const char keys[3] = {'r', 'g', 'b'};
        bool pressed = false;
        // A lowercase key lowers a channel's offset by one and the uppercase key raises it, until
        // the target is met: from {0,0,0} to red 2 and blue -1 this sends R, R, b.
        for (int c = 0; c < 3; ++c) {
            for (int16_t& now = offsets_[std::size_t(c)]; now != target[c]; pressed = true) {
                const bool up = now < target[c];
                Key(up ? char(keys[c] - 'a' + 'A') : keys[c]);
                now = int16_t(now + (up ? 1 : -1));
            }
        }
        if (!pressed) {  // Level still needs one key to show its gains: there and back.
            // Raised then lowered, or lowered then raised when red already sits at kBoostMaximum,
            // so the offsets end where they were.
            const bool atTop = offsets_[0] == quilton::engine::kBoostMaximum;
            Key(atTop ? 'r' : 'R');
            Key(atTop ? 'R' : 'r');
        }
        script.line("key esc");
    }
    void operator()(const ThreshStep&) {
        script.Click(kColorThresh);
        thresholdOrGrey_ = true;
    }
    void operator()(const MonoStep&) {
        script.Click(kColorMono);
        thresholdOrGrey_ = true;
    }
    void operator()(const ZoomStep& zoom) {
        // Any factor other than 2 or 3 takes the 4x button.
        script.Click(zoom.factor == 2 ? kScale2x : zoom.factor == 3 ? kScale3x : kScale4x);
        const std::string at = std::to_string(zoom.at.x) + " " + std::to_string(zoom.at.y);
        script.line("move " + at).line("move " + at).line("click " + at);
        script.Click(kKeepYes);
    }
    void operator()(const RescaleStep& r) {
        script.Click(kScaleBox);
        // Four clicks: the source's two corners, then the destination's, each top-left before
        // bottom-right.
        for (const CornerRect& rect : {r.source, r.destination}) {
            ClickAt(script, {rect.left, rect.top});
            ClickAt(script, {rect.right, rect.bottom});
        }
        script.Click(kKeepYes);
    }
    void operator()(const MedianStep&) { Filter(kFilterMedian); }
    void operator()(const BlendStep&) { Filter(kFilterBlend); }
    void operator()(const BriteStep&) { Filter(kFilterBrite); }
    void operator()(const PixelateStep&) { Filter(kFilter4x4); }
    void operator()(const FillStep& fill) {
        PickColour(fill.colour);
        script.Click(kPaintFill);
        ClickAt(script, fill.at);
        // The left click fills at the point; the right click at the same place ends the Fill tool,
        // and Yes then keeps the change.
        ClickAt(script, fill.at, "right");
        script.Click(kKeepYes);
    }
    void operator()(const BoxStep& box) {
        PickColour(box.colour);
        script.Click(kPaintBox);
        ClickAt(script, {box.area.left, box.area.top});
        ClickAt(script, {box.area.right, box.area.bottom});
    }
    void operator()(const LineStep& line) {
        PickColour(line.colour);
        script.Click(kPaintLine);
        for (const Point& p : line.points) ClickAt(script, p);
        // A right click closes the polyline, another ends the tool.
        ClickAt(script, line.points.back(), "right");
        ClickAt(script, line.points.back(), "right");
    }

    // Next on every bar from the current one up to `stage`.
    void ReachStage(Stage stage) {
        if (stage < stage_) throw std::invalid_argument("QUILTON's bars come in one order only");
        // From Color to Filter, for example, this clicks the Color bar's Next and then the Scale
        // bar's.
        for (; stage_ < stage; stage_ = Stage(int(stage_) + 1)) script.Click(kNextOf[int(stage_)]);
    }

private:
    void Key(char c) { script.line(std::string("key ") + c); }
    void Filter(Spot button) { script.Click(button).Click(kKeepYes); }
    void PickColour(int colour) {
        // Starts at 15, the colour the picker first shows pressed, so a first white step opens no
        // picker.
        if (colour == currentColour_) return;
        script.Click(kPaintColor).Click(ColourButton(colour));
        currentColour_ = colour;
    }

    Stage stage_ = Stage::Color;
    std::array<int16_t, 3> offsets_{};
    bool thresholdOrGrey_ = false;
    int currentColour_ = 15;
};

}  // namespace

Script QuiltonScriptFor(const std::vector<std::string>& quilconvOptions) {
    std::vector<std::string> args = quilconvOptions;
    args.emplace_back("QUILTON.SCR");
    const common::Result<QuilconvOptions> options = parseQuilconvOptions(args);
    // A rejected command line throws with the parser's own message.
    if (!options) throw std::invalid_argument(options.error().message);
    Driver driver;
    for (const Step& step : options->conversion.steps) {
        driver.ReachStage(StageOf(step));
        std::visit(driver, step);
    }
    // The bars are stepped up to Paint even when there is no paint step; Paint's Next then leads
    // to the Scan choice, where shadeMode 1 picks shade and any other value picks half.
    driver.ReachStage(Stage::Paint);
    driver.script.Click(kPaintNext);
    driver.script.Click(options->conversion.shadeMode == 1 ? kScanShade : kScanHalf);
    return driver.script;
}

}  // namespace quiltest
