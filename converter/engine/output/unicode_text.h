// The converter's text for today's terminals: every glyph byte as the
// Unicode character it shows, LF line ends, and bright backgrounds in the
// terminals' own codes (100 to 107) instead of the blink attribute, which art
// viewers read as bright but a terminal makes blink.
#pragma once

#include <string>
#include <string_view>

namespace quilton::engine {

// `text` is code page 437 with CR LF line ends, as the writer makes it.
std::string unicodeText(std::string_view text);

}  // namespace quilton::engine
