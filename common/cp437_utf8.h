// Code page 437 as Unicode: the shape each byte shows on a PC screen, and the
// UTF-8 text of those shapes, and back. Shared by the console mirror, the
// text dumps and the batch converter's Unicode output and metadata.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace common {

// The code point of the glyph a byte shows (0x01..0x1F and 0x7F as their
// pictures, 0x00 as U+0000).
char32_t cp437ToUnicode(uint8_t byte);

void appendUtf8(std::string& out, char32_t codePoint);

// Every byte as its glyph; 0x00 (an empty cell) becomes a space.
std::string cp437GlyphsToUtf8(std::span<const uint8_t> bytes);

// UTF-8 text as the code page 437 bytes 20h..FFh that show it; nothing when
// the text is not UTF-8 or has a character those bytes do not show.
std::optional<std::string> utf8ToCp437Text(std::string_view text);

}  // namespace common
