// Code page 437 as Unicode: the shape each byte shows on a PC screen, and the
// UTF-8 text of those shapes. Shared by the console mirror and the text dumps.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace host {

// The code point of the glyph a byte shows (0x01..0x1F and 0x7F as their
// pictures, 0x00 as U+0000).
char32_t cp437ToUnicode(uint8_t byte);

void appendUtf8(std::string& out, char32_t codePoint);

// Every byte as its glyph; 0x00 (an empty cell) becomes a space.
std::string cp437GlyphsToUtf8(std::span<const uint8_t> bytes);

}  // namespace host
