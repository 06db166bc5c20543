// The SAUCE record that art viewers read after a text picture: a Ctrl-Z and
// 128 bytes naming the picture, its author and group, its date, and how it is
// to be shown (character data, ANSI, 80 columns, its rows, bright
// backgrounds or not, the IBM VGA font).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"

namespace quilton::engine {

// Code page 437 text, each within its field's size; date as CCYYMMDD.
struct SauceFields {
    std::string title, author, group, date;
};

inline constexpr std::size_t kSauceTitleSize = 35;
inline constexpr std::size_t kSauceAuthorSize = 20;
inline constexpr std::size_t kSauceGroupSize = 20;
inline constexpr std::size_t kSauceRecordSize = 128;

// "title=...,author=...,group=...,date=CCYYMMDD", any of them left out (the
// date then is today's); a comma or backslash inside a value is written \,
// or \\. Values are UTF-8. Returns the fields or why they cannot be kept.
common::Result<SauceFields> parseSauceFields(std::string_view text);

// Ctrl-Z and the record, for a file of `fileSize` bytes before them.
std::string sauceRecord(const SauceFields& fields, uint32_t fileSize, int rows, bool brightBackgrounds);

}  // namespace quilton::engine
