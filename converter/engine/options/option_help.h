// What quilconv says of its options, made from the option table: the text of
// --help, the table of options that the README shows, and the manual page.
#pragma once

#include <string>
#include <string_view>

namespace quilton::engine {

std::string quilconvUsage();

// A Markdown table, one row per option.
std::string quilconvOptionsMarkdown();

// The manual page (roff, section 1) of this version.
std::string quilconvManual(std::string_view version);

}  // namespace quilton::engine
