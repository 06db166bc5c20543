// What quilconv says of its options, made from the option table: the text of
// --help, and the table of options that the README shows.
#pragma once

#include <string>

namespace quilton::engine {

std::string quilconvUsage();

// A Markdown table, one row per option.
std::string quilconvOptionsMarkdown();

}  // namespace quilton::engine
