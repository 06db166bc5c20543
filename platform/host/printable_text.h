// Untrusted text (script lines, command-line words) shown in a message on the
// user's terminal: control bytes and bytes outside ASCII become \xNN, so that
// nothing in a message can act on the terminal, and a long text is cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

inline constexpr std::size_t kMessageExcerpt = 60;

// At most `limit` bytes of the text are shown; "..." marks a cut.
std::string printableExcerpt(std::string_view text, std::size_t limit = kMessageExcerpt);

}  // namespace host
