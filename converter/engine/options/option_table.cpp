/*
 * Builds the single table of quilconv options. Each entry has its names, a value placeholder, its
 * section, help and summary texts, and an Apply function that reads the option's value into
 * QuilconvOptions. stepOption and fixedStepOption append a Step to the conversion's step list;
 * choiceOption accepts only a fixed set of named values; plainOption wraps a setter written for
 * that option. The table is built once, on first use, and then shared. The help, Markdown and
 * manual texts read it in its own order, so the order in which entries are pushed here is the
 * order in which they are listed.
 */
#include "converter/engine/options/option_table.h"

#include <utility>

#include "converter/engine/options/option_values.h"

namespace quilton::engine {

namespace {

using common::Result;
using Apply = std::function<Result<void>(QuilconvOptions&, std::string_view value)>;

// Upper bound for -j/--jobs; the lower bound, 1, is passed alongside it.
constexpr int kMostJobs = 256;

// An option that adds the step its value describes.
template <typename StepKind>
OptionEntry stepOption(std::vector<std::string_view> names, std::string value, std::string_view help,
                       std::string_view summary, Result<Step> (*parse)(std::string_view)) {
    // Captures only the parse function; each use appends one step, so repeating the option adds
    // one step per occurrence, in command-line order.
    Apply apply = [parse](QuilconvOptions& o, std::string_view text) -> Result<void> {
        Result<Step> step = parse(text);
        // A value that does not parse adds nothing and returns the parser's failure unchanged.
        if (!step) return step.error();
        o.conversion.steps.push_back(*step);
        return {};
    };
    // The last field records which Step alternative the option produces: the variant index of a
    // default-constructed StepKind. Options that add no step put nullopt there.
    return {std::move(names), std::move(value), OptionSection::Stages, help, summary, apply, Step(StepKind{}).index()};
}

// An option that adds one fixed step.
template <typename StepKind>
OptionEntry fixedStepOption(std::string_view name, std::string_view help, std::string_view summary) {
    Apply apply = [](QuilconvOptions& o, std::string_view) -> Result<void> {
        // Fixed steps ignore the value text and always append a default StepKind.
        o.conversion.steps.push_back(StepKind{});
        return {};
    };
    return {{name}, "", OptionSection::Stages, help, summary, apply, Step(StepKind{}).index()};
}

// An option that takes one of a few named values, handed to `set`; its value
// shows as the names joined by |.
template <typename T>
OptionEntry choiceOption(std::string_view name, OptionSection section, std::string_view help, std::string_view summary,
                         std::vector<std::pair<std::string_view, T>> choices,
                         std::function<void(QuilconvOptions&, T)> set) {
    // value joins the names with |, as in "8|9", for the help label; listed joins them with commas
    // for the failure message.
    std::string value, listed;
    for (const auto& choice : choices) {
        value += (value.empty() ? "" : "|") + std::string(choice.first);
        listed += (listed.empty() ? "" : ", ") + std::string(choice.first);
    }
    // Matching is exact and case-sensitive, and the first matching name wins; an unknown value
    // gives a failure such as "\"7\" is not one of 8, 9".
    Apply apply = [choices, set, listed](QuilconvOptions& o, std::string_view text) -> Result<void> {
        for (const auto& [choiceName, choice] : choices) {
            if (choiceName == text) {
                set(o, choice);
                return {};
            }
        }
        return common::usageFailure("\"" + std::string(text) + "\" is not one of " + listed);
    };
    // Choice options set a field and add no step, hence nullopt.
    return {{name}, value, section, help, summary, apply, std::nullopt};
}

// --utf8 and --cp437: one or the other.
Apply encodingSetter(TextEncoding encoding) {
    return [encoding](QuilconvOptions& o, std::string_view) -> Result<void> {
        // The same encoding given twice is accepted; only a second, different one fails, so --utf8
        // --utf8 passes and --utf8 --cp437 is a usage failure.
        if (o.conversion.encoding && *o.conversion.encoding != encoding) {
            return common::usageFailure("--utf8 and --cp437 ask for different texts; give one");
        }
        // Left unset when neither option is given, so the encoding stays a choice made later.
        o.conversion.encoding = encoding;
        return {};
    };
}

// An option of its own kind.
OptionEntry plainOption(std::vector<std::string_view> names, std::string value, OptionSection section,
                        std::string_view help, std::string_view summary, Apply apply) {
    return {std::move(names), std::move(value), section, help, summary, std::move(apply), std::nullopt};
}

std::vector<OptionEntry> makeTable() {
    using S = OptionSection;
    std::vector<OptionEntry> table;
    // Output section: where and how the text and the preview are written.
    table.push_back(plainOption(
        {"-o", "--output"}, "OUT", S::Output,
        "a file, - for standard output, or a folder (one NAME.ANS per input; needed for several inputs unless each "
        "goes beside its input). Default: NAME.ANS beside each input, standard output for -.",
        "a file, `-` for standard output, or a folder (one `NAME.ANS` per input)",
        [](QuilconvOptions& o, std::string_view v) -> Result<void> {
            // A later -o replaces an earlier one.
            o.output = std::string(v);
            return {};
        }));
    // --utf8 and --cp437 share one field through encodingSetter, which rejects the pair.
    table.push_back(plainOption({"--utf8"}, "", S::Output,
                                "Unicode text with LF line ends for today's terminals: it does not clear the screen "
                                "and shows bright backgrounds as bright (default: code page 437 with CR LF, as QUILTON "
                                "writes, but UTF-8 when standard output is a terminal)",
                                "Unicode with LF line ends, for today's terminals (the default on a terminal)",
                                encodingSetter(TextEncoding::Utf8)));
    table.push_back(plainOption({"--cp437"}, "", S::Output,
                                "code page 437 with CR LF, as QUILTON writes, also when standard output is a terminal",
                                "code page 437 with CR LF, as QUILTON writes, also onto a terminal",
                                encodingSetter(TextEncoding::CodePage437)));
    table.push_back(plainOption(
        {"--sauce"}, "FIELDS", S::Output,
        "append a SAUCE record: title=...,author=...,group=... and optionally date=CCYYMMDD (default today); a comma "
        "or backslash inside a value is written \\, or \\\\. Title up to 35 characters, author and group up to 20.",
        "a SAUCE record for art viewers (`title=...,author=...,group=...`; ANSi, 80 columns, rows, iCE, IBM VGA font, "
        "date)",
        [](QuilconvOptions& o, std::string_view v) -> Result<void> {
            // The whole field list is parsed here, so a bad SAUCE value fails on the command line;
            // a second --sauce replaces the first.
            Result<SauceFields> sauce = parseSauceFields(v);
            if (!sauce) return sauce.error();
            o.conversion.sauce = *sauce;
            return {};
        }));
    table.push_back(plainOption(
        {"--preview"}, "OUT.png", S::Output,
        "also a picture of the text as a VGA text screen shows it (640 x 400 for 25 rows); a folder for several inputs",
        "the result as a VGA text screen shows it, 640 x 400",
        [](QuilconvOptions& o, std::string_view v) -> Result<void> {
            // The text may go to standard output, but the preview may not, so "-" is refused here.
            if (v == kStandardStream) {
                return common::usageFailure("the preview is written to a file or a folder, not to standard output");
            }
            o.preview = std::string(v);
            return {};
        }));
    // A cell width of 9 gives a preview 720 wide (80 cells of 9 pixels), and 8 gives 640.
    table.push_back(choiceOption<int>("--preview-cells", S::Output, "cell width of the preview: 9 gives 720 x 400 [8]",
                                      "the preview's cell width: 9 pixels give 720 x 400", {{"8", 8}, {"9", 9}},
                                      [](QuilconvOptions& o, int v) { o.conversion.previewCellWidth = v; }));
    // Both the value and what it sets are plain ints, 79 or 80.
    table.push_back(choiceOption<int>(
        "--columns", S::Output,
        "79 characters a line as QUILTON writes, or all 80 (code page 437 rows then end by the screen's wrap) [79; 80 "
        "with --match best or eye]",
        "79 characters a line as QUILTON writes, or all 80 (the default of `--match best` and `eye`)",
        {{"79", 79}, {"80", 80}}, [](QuilconvOptions& o, int v) { o.conversion.columns = v; }));
    // "auto" sets tallRows to true and "25" sets it to false; importHeightFor turns tallRows into
    // keeping the picture's shape or fitting it to the screen.
    table.push_back(choiceOption<bool>(
        "--rows", S::Output,
        "25 rows (the picture fitted to the 320 x 200 screen), or as many as a tall picture needs at 320 pixels wide",
        "25 rows, or as many as a tall picture needs", {{"25", false}, {"auto", true}},
        [](QuilconvOptions& o, bool v) { o.conversion.tallRows = v; }));

    // Stage options each append a step in command-line order; the pipeline still runs all colour
    // steps before any picture step. By the help's formula, an offset of 20 gives a gain of 100 +
    // 5 x 20 = 200 per cent.
    table.push_back(stepOption<LevelStep>({"--level"}, "R,G,B",
                                          "Color, Level: gain offsets -20..60 per channel (gain = 100 + 5 x offset "
                                          "per cent)",
                                          "the Color stage's Level: offsets -20..60 each", parseLevel));
    table.push_back(fixedStepOption<ThreshStep>("--thresh", "Color, Thresh: four levels per component",
                                                "the Color stage's Thresh"));
    table.push_back(fixedStepOption<MonoStep>("--mono", "Color, Mono: grey", "the Color stage's Mono"));
    // parseZoom reads "F@X,Y"; whether the frame stays on the picture is checked later by
    // checkStepFits, once the height is known.
    table.push_back(stepOption<ZoomStep>(
        {"--zoom"}, "F@X,Y",
        "Scale, 2x/3x/4x: F is 2, 3 or 4; the area whose top-left corner is (X,Y) fills the picture",
        "the Scale stage's 2x/3x/4x of the area at (X,Y)", parseZoom));
    // Both rectangles are given as two corners, and checkStepFits later checks all four corners
    // against the picture.
    table.push_back(stepOption<RescaleStep>({"--rescale"}, "L,T,R,B:L,T,R,B",
                                            "Scale, Box: the source rectangle onto the destination one, each given by "
                                            "two corners as they are clicked",
                                            "the Scale stage's Box, source onto destination", parseRescale));
    // The four filters take no value and add one step each.
    table.push_back(fixedStepOption<MedianStep>("--median", "Filter: MEDIAN", "the Filter stage's MEDIAN"));
    table.push_back(fixedStepOption<BlendStep>("--blend", "Filter: BLEND", "the Filter stage's BLEND"));
    table.push_back(fixedStepOption<BriteStep>("--brite", "Filter: BRITE", "the Filter stage's BRITE"));
    table.push_back(fixedStepOption<PixelateStep>("--4x4", "Filter: 4x4", "the Filter stage's 4x4"));
    // The colour may be a number 0..15 or a text colour name, as the summary says.
    table.push_back(stepOption<FillStep>({"--fill"}, "C@X,Y", "Paint, Fill: the area around (X,Y) in colour C",
                                         "the Paint stage's Fill in colour C (0..15 or a name such as `lightred`)",
                                         parseFill));
    table.push_back(stepOption<BoxStep>({"--box"}, "C@L,T,R,B", "Paint, Box: a filled box in colour C",
                                        "the Paint stage's Box in colour C", parseBox));
    // At least the points are parsed here; a single point would add a step that draws nothing.
    table.push_back(stepOption<LineStep>({"--line"}, "C@X1,Y1,X2,Y2[,X3,Y3...]",
                                         "Paint, Line: 3-pixel lines from point to point",
                                         "the Paint stage's Line in colour C", parseLine));
    // "shade" stores 1 and "half" stores 0 in shadeMode.
    table.push_back(choiceOption<int16_t>("--style", S::Stages, "Scan: the shade style or the half-block style [shade]",
                                          "the Scan style", {{"shade", 1}, {"half", 0}},
                                          [](QuilconvOptions& o, int16_t v) { o.conversion.shadeMode = v; }));

    // Matching section: which matcher to use, and the options that only the best and eye matchers
    // read.
    table.push_back(choiceOption<Matcher>(
        "--match", S::Matching,
        "QUILTON's cell matcher; for each cell the glyph and colours closest to the picture before the reduction, "
        "pixel by pixel; or the cells that together look most like the picture from a viewing distance, where a "
        "shade mixes its two colours (muted colours and soft ramps keep their hue) [quilton]",
        "QUILTON's matcher; for each cell the glyph and colours closest to the picture before the reduction; or the "
        "cells that look most like it from a viewing distance",
        {{"quilton", Matcher::Quilton}, {"best", Matcher::Best}, {"eye", Matcher::Eye}},
        [](QuilconvOptions& o, Matcher v) { o.conversion.matcher = v; }));
    // Accepted with any matcher; the help says it applies only with best or eye.
    table.push_back(choiceOption<GlyphSet>(
        "--glyphs", S::Matching,
        "with --match best or eye: the block glyphs (space, shades, full and half blocks, small square, bar), or "
        "every glyph [blocks]",
        "the best and eye matchers' glyphs: the block glyphs or all",
        {{"blocks", GlyphSet::Blocks}, {"all", GlyphSet::All}},
        [](QuilconvOptions& o, GlyphSet v) { o.conversion.glyphs = v; }));
    // Sets brightBackgrounds whatever the matcher; the help says it applies only with best or eye.
    table.push_back(plainOption({"--ice"}, "", S::Matching,
                                "with --match best or eye: bright backgrounds too, as art viewers show them "
                                "(recorded in SAUCE)",
                                "bright backgrounds for the best and eye matchers",
                                [](QuilconvOptions& o, std::string_view) -> Result<void> {
                                    o.conversion.brightBackgrounds = true;
                                    return {};
                                }));
    // Three levels, low, mid and high, each stored as the matching EyeDetail.
    table.push_back(choiceOption<EyeDetail>(
        "--detail", S::Matching,
        "with --match eye: the balance between the look from a distance and each pixel: low keeps colours truest "
        "from afar, high keeps edges sharpest close up [mid]",
        "the eye matcher's balance: truest colours from afar (`low`) to sharpest edges close up (`high`)",
        {{"low", EyeDetail::Low}, {"mid", EyeDetail::Mid}, {"high", EyeDetail::High}},
        [](QuilconvOptions& o, EyeDetail v) { o.conversion.detail = v; }));

    table.push_back(plainOption({"-j", "--jobs"}, "N", S::Batches, "pictures converted at a time [one per core]",
                                "pictures converted at a time (default: one per core)",
                                [](QuilconvOptions& o, std::string_view v) -> Result<void> {
                                    // Accepts whole numbers 1..kMostJobs, so 0 or 300 fail with
                                    // parseWholeNumber's message; without -j, o.jobs keeps its own
                                    // default.
                                    const Result<int> jobs = parseWholeNumber(v, 1, kMostJobs);
                                    if (!jobs) return jobs.error();
                                    o.jobs = *jobs;
                                    return {};
                                }));
    table.push_back(plainOption({"-h", "--help"}, "", S::Batches, "this text", "every option",
                                [](QuilconvOptions& o, std::string_view) -> Result<void> {
                                    // This option itself only sets a flag.
                                    o.help = true;
                                    return {};
                                }));
    table.push_back(plainOption({"--version"}, "", S::Batches, "the version", "the version",
                                [](QuilconvOptions& o, std::string_view) -> Result<void> {
                                    // Like --help, this only sets a flag.
                                    o.version = true;
                                    return {};
                                }));
    return table;
}

// The text colour names joined by commas, for the Stages section's note.
std::string joinedColourNames() {
    std::string names;
    for (const std::string& name : textColourNames()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

}  // namespace

const std::vector<OptionEntry>& quilconvOptionTable() {
    // A function-local static is initialised once, even with concurrent first callers, and every
    // call returns the same table.
    static const std::vector<OptionEntry> table = makeTable();
    return table;
}

std::string_view sectionTitle(OptionSection section) {
    switch (section) {
        case OptionSection::Output: return "Output";
        case OptionSection::Stages: return "Stages, applied in the order given; the Color choices come first";
        case OptionSection::Matching: return "Matching";
        case OptionSection::Batches: return "Batches";
    }
    // Reached only for a value outside the enum's named sections, since the switch returns for
    // each of the four.
    return "";
}

std::string sectionNote(OptionSection section) {
    // Only Stages has a note; the empty string for the others tells the help and manual to add
    // nothing.
    if (section != OptionSection::Stages) return {};
    return "Points are pixels of the 320-pixel-wide picture, (0,0) at the top left. Colours are 0..15 or " +
           joinedColourNames() + ".";
}

}  // namespace quilton::engine
