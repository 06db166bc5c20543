// The converter's text for today's terminals: every glyph byte as the
// Unicode character it shows, escape sequences as they are, LF line ends.
#pragma once

#include <string>
#include <string_view>

namespace quilton::engine {

// `text` is code page 437 with CR LF line ends, as the writer makes it.
std::string unicodeText(std::string_view text);

}  // namespace quilton::engine
