// quilconv's options, each written once: its names, the value it takes, what
// --help and the README say of it, and what it does to the options being
// parsed. The parser, the help text and the README's table of options are
// all made from this table.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "converter/engine/options/options.h"

namespace quilton::engine {

enum class OptionSection { Output, Stages, Matching, Batches };

struct OptionEntry {
    std::vector<std::string_view> names;  // the short name first, if there is one
    std::string value;                    // what it takes, as help shows it ("OUT", "79|80"); empty: nothing
    OptionSection section;
    std::string_view help;     // for --help: one paragraph, wrapped where it is shown
    std::string_view summary;  // for the README's table: a few words
    std::function<common::Result<void>(QuilconvOptions&, std::string_view value)> apply;
    std::optional<std::size_t> step;  // the Step alternative it adds, if it adds one

    bool takesValue() const { return !value.empty(); }
    std::string_view longName() const { return names.back(); }
};

// In the order --help lists them.
const std::vector<OptionEntry>& quilconvOptionTable();

// The section headings of --help, and what follows a section's options.
std::string_view sectionTitle(OptionSection section);
std::string sectionNote(OptionSection section);

}  // namespace quilton::engine
