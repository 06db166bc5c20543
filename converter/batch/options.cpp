// The option table and the checks across options.
#include "converter/batch/options.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "converter/batch/option_values.h"

namespace quilton::batch {

namespace {

// Upper bound for -j/--jobs: values 1 through 256 are accepted, so the 0 that means one job per
// core only comes from leaving the option out.
constexpr int kMostJobs = 256;

using Apply = std::function<std::string(QuilconvOptions&, std::string_view value)>;

// Find matches any of the names. The last one is what the parser records in `given`, so
// CheckCombinations and the --columns test look for that spelling: "-j" is recorded as "--jobs".
struct OptionEntry {
    std::vector<std::string_view> names;
    bool takesValue;
    Apply apply;  // returns an error, or empty
};

// A value that fails to parse returns the parser's message and appends nothing. Each successful
// step is appended in command-line order, the order RunSteps and CheckSteps work in.
Apply AddStep(Parsed<Step> (*parse)(std::string_view)) {
    return [parse](QuilconvOptions& o, std::string_view value) {
        Parsed<Step> step = parse(value);
        if (!step.value) return step.error;
        o.conversion.steps.push_back(*step.value);
        return std::string();
    };
}

// The value is ignored, and every occurrence appends another copy: "--median --median" gives two
// median steps.
Apply AddFixedStep(Step step) {
    return [step](QuilconvOptions& o, std::string_view) {
        o.conversion.steps.push_back(step);
        return std::string();
    };
}

// One of a few named values, handed to `set`.
template <typename T>
Apply Choose(std::vector<std::pair<std::string_view, T>> choices, std::function<void(QuilconvOptions&, T)> set) {
    // Matching is exact and case-sensitive. The list of names is completed only when nothing
    // matches, since a match returns at once. Example: "--columns 81" gives "\"81\" is not one of
    // 79, 80".
    return [choices, set](QuilconvOptions& o, std::string_view value) {
        std::string names;
        for (const auto& [name, choice] : choices) {
            if (name == value) {
                set(o, choice);
                return std::string();
            }
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
        return "\"" + std::string(value) + "\" is not one of " + names;
    };
}

// A function-local static, built on the first call and shared by every later Find.
const std::vector<OptionEntry>& Table() {
    // clang-format off
    static const std::vector<OptionEntry> table = {
        {{"-o", "--output"}, true, [](QuilconvOptions& o, std::string_view v) { o.output = std::string(v); return std::string(); }},
        {{"--preview"}, true, [](QuilconvOptions& o, std::string_view v) {
             // The bare "-" is refused here, so --preview always names a path.
             if (v == kStandardStream) return std::string("the preview is written to a file or a folder, not to standard output");
             o.preview = std::string(v);
             return std::string();
         }},
        {{"--preview-cells"}, true, Choose<int>({{"8", 8}, {"9", 9}}, [](QuilconvOptions& o, int v) { o.previewCellWidth = v; })},
        {{"--utf8"}, false, [](QuilconvOptions& o, std::string_view) { o.unicode = true; return std::string(); }},
        {{"--sauce"}, true, [](QuilconvOptions& o, std::string_view v) {
             SauceParse sauce = ParseSauceFields(v);
             if (!sauce.fields) return sauce.error;
             o.sauce = *sauce.fields;
             return std::string();
         }},
        {{"--columns"}, true, Choose<int>({{"79", 79}, {"80", 80}}, [](QuilconvOptions& o, int v) { o.conversion.columns = v; })},
        {{"--rows"}, true, Choose<bool>({{"25", false}, {"auto", true}}, [](QuilconvOptions& o, bool v) { o.tallRows = v; })},
        {{"--level"}, true, AddStep(ParseLevel)},
        {{"--thresh"}, false, AddFixedStep(ThreshStep{})},
        {{"--mono"}, false, AddFixedStep(MonoStep{})},
        {{"--zoom"}, true, AddStep(ParseZoom)},
        {{"--rescale"}, true, AddStep(ParseRescale)},
        {{"--median"}, false, AddFixedStep(MedianStep{})},
        {{"--blend"}, false, AddFixedStep(BlendStep{})},
        {{"--brite"}, false, AddFixedStep(BriteStep{})},
        {{"--4x4"}, false, AddFixedStep(PixelateStep{})},
        {{"--fill"}, true, AddStep(ParseFill)},
        {{"--box"}, true, AddStep(ParseBox)},
        {{"--line"}, true, AddStep(ParseLine)},
        {{"--style"}, true, Choose<int16_t>({{"shade", 1}, {"half", 0}}, [](QuilconvOptions& o, int16_t v) { o.conversion.shadeMode = v; })},
        {{"--match"}, true, Choose<Matcher>({{"quilton", Matcher::Quilton}, {"best", Matcher::Best}},
                                                 [](QuilconvOptions& o, Matcher v) { o.conversion.matcher = v; })},
        {{"--glyphs"}, true, Choose<GlyphSet>({{"blocks", GlyphSet::Blocks}, {"all", GlyphSet::All}},
                                                   [](QuilconvOptions& o, GlyphSet v) { o.conversion.glyphs = v; })},
        {{"--ice"}, false, [](QuilconvOptions& o, std::string_view) { o.conversion.brightBackgrounds = true; return std::string(); }},
        {{"-j", "--jobs"}, true, [](QuilconvOptions& o, std::string_view v) {
             const Parsed<int> jobs = ParseWholeNumber(v, 1, kMostJobs);
             if (!jobs.value) return jobs.error;
             o.jobs = *jobs.value;
             return std::string();
         }},
        {{"-h", "--help"}, false, [](QuilconvOptions& o, std::string_view) { o.help = true; return std::string(); }},
    };
    // clang-format on
    return table;
}

// A linear search on the exact spelling, "=value" already cut off. The pointer is into the static
// table and stays valid for the whole run.
const OptionEntry* Find(std::string_view name) {
    for (const OptionEntry& entry : Table()) {
        if (std::find(entry.names.begin(), entry.names.end(), name) != entry.names.end()) return &entry;
    }
    return nullptr;
}

// The options that only mean something together with another.
std::string CheckCombinations(const QuilconvOptions& o, const std::vector<std::string>& given) {
    // Looks for the recorded long spelling, whichever of an option's names was typed.
    const auto was = [&](std::string_view name) { return std::find(given.begin(), given.end(), name) != given.end(); };
    // These tests use the final matcher, so option order does not matter: "--glyphs all --match
    // best" passes.
    const bool best = o.conversion.matcher == Matcher::Best;
    if (!best && was("--glyphs")) return "--glyphs chooses among the glyphs of --match best";
    if (!best && was("--ice")) return "--ice lets --match best use bright backgrounds; QUILTON's matcher never does";
    if (best && was("--style")) return "--style chooses the glyphs of QUILTON's matcher, not of --match best";
    if (!o.preview && was("--preview-cells")) return "--preview-cells needs --preview";
    return {};
}

// By the order of the alternatives of Step.
std::string StepName(const Step& step) {
    // Fails to compile when Step gains or loses an alternative, until the names below are brought
    // back in line with the variant's order.
    static_assert(std::variant_size_v<Step> == 12);
    static const char* const names[] = {"--level", "--thresh", "--mono", "--zoom", "--rescale", "--median",
                                        "--blend", "--brite",  "--4x4",  "--fill", "--box",     "--line"};
    return names[step.index()];
}

std::string CheckSteps(const QuilconvOptions& o) {
    const auto& steps = o.conversion.steps;
    // The first step that is not Level, Thresh or Mono. Any colour step after it is an error.
    // Example: "--zoom 2,0,0 --mono" reports "--mono must come before --zoom".
    const auto firstPictureStep =
        std::find_if(steps.begin(), steps.end(), [](const Step& s) { return !IsColourStep(s); });
    // With no picture step, the search runs over an empty range and finds nothing.
    const auto lateColourStep = std::find_if(firstPictureStep, steps.end(), IsColourStep);
    if (lateColourStep != steps.end()) {
        return StepName(*lateColourStep) + " must come before " + StepName(*firstPictureStep) +
               ": the Color choices act on the palette, before the reduction";
    }
    // A tall picture's height is known only once it is read; its steps are checked then.
    if (!o.tallRows) {
        // With --rows 25 the picture is 200 pixels high, so every step is checked now and the
        // first misfit is reported.
        for (const Step& step : steps) {
            if (auto misfit = StepMisfit(step, 200)) return StepName(step) + ": " + *misfit;
        }
    }
    return {};
}

OptionsParse Failure(std::string error) { return OptionsParse{std::nullopt, std::move(error)}; }

}  // namespace

// Splits the arguments into inputs and options and applies each option as it comes. Unless help
// was asked for, it then checks the inputs, the option combinations and the steps. On any failure
// it returns no options and an error message.
OptionsParse ParseQuilconvOptions(std::span<const std::string> args) {
    QuilconvOptions o;
    std::vector<std::string> given;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Anything after "--", a lone "-", an empty argument, or one without a leading dash is an
        // input. So "-" stands for standard input here, not an option.
        if (optionsEnded || arg == kStandardStream || arg.empty() || arg[0] != '-') {
            o.inputs.push_back(arg);
            continue;
        }
        // Only the first "--" is consumed. A later "--" is taken as an input.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // --name=value, -xVALUE for the short ones, or the value as the next argument.
        std::string name = arg;
        std::optional<std::string> attached;
        // Splits at the first '='. Example: "--output=a=b" gives name "--output" and value "a=b".
        // "--output=" gives an empty value that is still counted as given.
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            name = arg.substr(0, arg.find('='));
            attached = arg.substr(arg.find('=') + 1);
        } else if (arg.rfind("--", 0) != 0 && arg.size() > 2) {
            name = arg.substr(0, 2);
            attached = arg.substr(2);
        }
        const OptionEntry* entry = Find(name);
        if (entry == nullptr) return Failure("unknown option " + arg);
        if (!entry->takesValue && attached) return Failure(name + " takes no value");
        std::string value;
        if (entry->takesValue) {
            if (attached) {
                value = *attached;
            } else if (i + 1 < args.size()) {
                // The next argument is taken as the value even when it starts with '-', so "-o -"
                // gives the output "-".
                value = args[++i];
            } else {
                return Failure(name + " needs a value");
            }
        }
        // The option's message is prefixed with the name as typed, so "-j 0" reports "-j: ...".
        if (std::string error = entry->apply(o, value); !error.empty()) return Failure(name + ": " + error);
        // Repeats are recorded each time; only presence matters to the later checks.
        given.emplace_back(entry->names.back());
    }
    // Help skips every later check, the missing-input check included.
    if (o.help) return OptionsParse{o, {}};
    if (o.inputs.empty()) return Failure("no input pictures");
    // More than one "-" among the inputs would read standard input twice.
    if (std::count(o.inputs.begin(), o.inputs.end(), kStandardStream) > 1) {
        return Failure("standard input (-) can be read only once");
    }
    if (std::string error = CheckCombinations(o, given); !error.empty()) return Failure(error);
    if (std::string error = CheckSteps(o); !error.empty()) return Failure(error);
    // The best match fills the whole width unless asked otherwise: the 79-character
    // line is QUILTON's, whose output its own matcher reproduces.
    if (o.conversion.matcher == Matcher::Best && std::find(given.begin(), given.end(), "--columns") == given.end()) {
        o.conversion.columns = 80;
    }
    return OptionsParse{o, {}};
}

}  // namespace quilton::batch
