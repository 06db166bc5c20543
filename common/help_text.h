// The layout of the programs' own help: --help text wrapped to the terminal's
// 79 columns, and manual pages (roff, section 1), both made from the
// programs' option tables.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

inline constexpr std::size_t kHelpLineWidth = 79;

// The words of `text` in lines from column `indent` to kHelpLineWidth, the
// last one ended too; the first line's indent is the caller's to write.
std::string wrappedText(std::string_view text, std::size_t indent);

// Text as roff shows it literally: a backslash and a minus sign escaped, and
// no line taken for a request.
std::string roffText(std::string_view text);

}  // namespace common
