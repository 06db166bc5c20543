// What quilpc says of itself: its options, its exit statuses and its script
// commands, each written once, and the --help text and the manual page made
// from them.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace programs {

inline constexpr const char* kQuilpcUsage = "usage: quilpc [--headless] [--script FILE] [--drive DIR] [COMMAND LINE]";

// One row of a table: what is given (an option, a status, a command) and what it does.
struct HelpRow {
    std::string_view term;
    std::string_view text;
};

std::span<const HelpRow> quilpcOptionRows();

std::string quilpcHelp();

// The manual page (roff, section 1) of this version.
std::string quilpcManual(std::string_view version);

}  // namespace programs
