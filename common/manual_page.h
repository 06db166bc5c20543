// Manual pages (roff, section 1) made from the programs' own option tables.
#pragma once

#include <string>
#include <string_view>

namespace common {

// Text as roff shows it literally: a backslash and a minus sign escaped, and
// no line taken for a request.
std::string roffText(std::string_view text);

}  // namespace common
