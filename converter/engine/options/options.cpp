// The parser over the option table, and the checks across options.
#include "converter/engine/options/options.h"

#include <algorithm>
#include <string_view>

#include "converter/engine/options/option_table.h"

namespace quilton::engine {

namespace {

using common::Result;

// Searches the table in order by any of an entry's names, short or long; the first entry listing
// the name wins. Returns a pointer into the table, or null for an unknown name.
const OptionEntry* findOption(std::string_view name) {
    for (const OptionEntry& entry : quilconvOptionTable()) {
        if (std::find(entry.names.begin(), entry.names.end(), name) != entry.names.end()) return &entry;
    }
    return nullptr;
}

// The option that adds steps of this kind.
std::string stepName(const Step& step) {
    for (const OptionEntry& entry : quilconvOptionTable()) {
        // Matches the entry whose step equals the step's variant index; an entry with no step
        // never matches. Returns "a step" when no entry adds that alternative.
        if (entry.step == step.index()) return std::string(entry.longName());
    }
    return "a step";
}

// The options that only mean something together with another.
Result<void> checkCombinations(const QuilconvOptions& o, const std::vector<std::string>& given) {
    // `given` holds long names only, so each check here uses the long name even when the short one
    // was typed.
    const auto was = [&](std::string_view name) { return std::find(given.begin(), given.end(), name) != given.end(); };
    // Read after every option has been applied, so these checks do not depend on where --match
    // stood on the line.
    const Matcher matcher = o.conversion.matcher;
    const auto fail = common::usageFailure;
    if (matcher == Matcher::Quilton && was("--glyphs"))
        return fail("--glyphs chooses among the glyphs of --match best or eye");
    if (matcher == Matcher::Quilton && was("--ice"))
        return fail("--ice lets --match best or eye use bright backgrounds; QUILTON's matcher never does");
    if (matcher != Matcher::Quilton && was("--style")) {
        return fail(std::string("--style chooses the glyphs of QUILTON's matcher, not of --match ") +
                    (matcher == Matcher::Best ? "best" : "eye"));
    }
    if (matcher != Matcher::Eye && was("--detail"))
        return fail("--detail sets the balance of --match eye, which the other matchers do not have");
    if (!o.preview && was("--preview-cells")) return fail("--preview-cells needs --preview");
    return {};
}

Result<void> checkSteps(const QuilconvOptions& o) {
    const auto& steps = o.conversion.steps;
    // Every colour step must come before the first picture step. With level then zoom nothing is
    // found; with zoom then level the level step is reported, naming both options. With no picture
    // step the second search starts at the end and finds nothing.
    const auto firstPictureStep =
        std::find_if(steps.begin(), steps.end(), [](const Step& s) { return !isColourStep(s); });
    const auto lateColourStep = std::find_if(firstPictureStep, steps.end(), isColourStep);
    if (lateColourStep != steps.end()) {
        return common::usageFailure(stepName(*lateColourStep) + " must come before " + stepName(*firstPictureStep) +
                                    ": the Color choices act on the palette, before the reduction");
    }
    // A tall picture's height is known only once it is read; its steps are checked then.
    if (!o.conversion.tallRows) {
        for (const Step& step : steps) {
            // Each step is checked against the screen height, and the first that does not fit is
            // reported under its option's name.
            if (Result<void> fits = checkStepFits(step, common::kScreenHeight); !fits) {
                return fits.error().about(stepName(step));
            }
        }
    }
    return {};
}

}  // namespace

Result<QuilconvOptions> parseQuilconvOptions(std::span<const std::string> args) {
    QuilconvOptions o;
    std::vector<std::string> given;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A value read as the next argument is consumed by ++i below, so it never reaches this
        // test. Anything after "--", a lone "-", an empty argument, or text not starting with '-'
        // is an input.
        if (optionsEnded || arg == kStandardStream || arg.empty() || arg[0] != '-') {
            o.inputs.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // --name=value, -xVALUE for the short ones, or the value as the next argument.
        std::string name = arg;
        std::optional<std::string> attached;
        // Only long options take "=value", split at the first '='. A single-dash argument longer
        // than two characters is a short name plus value: "-ofile" is -o with "file". A long
        // option without '=' keeps its whole text as the name.
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            name = arg.substr(0, arg.find('='));
            attached = arg.substr(arg.find('=') + 1);
        } else if (arg.rfind("--", 0) != 0 && arg.size() > 2) {
            name = arg.substr(0, 2);
            attached = arg.substr(2);
        }
        const OptionEntry* entry = findOption(name);
        if (entry == nullptr) return common::usageFailure("unknown option " + arg);
        // This also rejects grouped short flags: "-ab" reads as -a with the value "b".
        if (!entry->takesValue() && attached) return common::usageFailure(name + " takes no value");
        std::string value;
        if (entry->takesValue()) {
            if (attached) {
                value = *attached;
            } else if (i + 1 < args.size()) {
                // The next argument is taken as the value even when it begins with '-'.
                value = args[++i];
            } else {
                return common::usageFailure(name + " needs a value");
            }
        }
        // Options apply in the order given, so a repeated option applies again. A failure is
        // labelled with the name as typed.
        if (Result<void> applied = entry->apply(o, value); !applied) return applied.error().about(name);
        given.emplace_back(entry->longName());
    }
    // Help and version skip the input and cross-option checks, so either one alone is a complete
    // command line.
    if (o.help || o.version) return o;
    if (o.inputs.empty()) return common::usageFailure("no input pictures");
    if (std::count(o.inputs.begin(), o.inputs.end(), kStandardStream) > 1) {
        return common::usageFailure("standard input (-) can be read only once");
    }
    // Checks across options run only once every option has been applied.
    if (Result<void> combined = checkCombinations(o, given); !combined) return combined.error();
    if (Result<void> steps = checkSteps(o); !steps) return steps.error();
    return o;
}

}  // namespace quilton::engine
