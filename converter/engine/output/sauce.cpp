/*
 * Turns the user's comma-separated KEY=VALUE text into SAUCE fields and lays those fields out as
 * the 128-byte record that follows a Ctrl-Z. splitItems first undoes the escapes. parseSauceFields
 * then checks each item: every key may appear once, the date must have the CCYYMMDD shape, and the
 * text values are converted to code page 437 and must fit their field. kTextFields is shared by
 * both functions: the parser uses its keys and sizes, and sauceRecord uses its order and sizes to
 * place title, author and group back to back from byte 7. A date left out becomes today's local
 * date.
 */
#include "converter/engine/output/sauce.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <optional>
#include <vector>

#include "common/cp437_utf8.h"

namespace quilton::engine {

namespace {

constexpr uint8_t kCharacterData = 1;
constexpr uint8_t kAnsiFile = 1;
constexpr uint16_t kColumns = 80;
constexpr uint8_t kBrightBackgroundFlag = 0x01;
constexpr char kFontName[] = "IBM VGA";
// The font name is padded with zero bytes, not spaces, to its 22-byte field at offset 106: 7
// letters, then 15 zeros.
constexpr std::size_t kFontNameSize = 22;

// The member pointer lets one table both store a parsed value and read it back when the record is
// written.
struct FieldLayout {
    std::string_view key;
    std::size_t size;
    std::string SauceFields::*field;
};

// The order fixes the offsets: title 35 bytes at 7..41, author 20 at 42..61, group 20 at 62..81,
// which puts the date at 82.
constexpr std::array<FieldLayout, 3> kTextFields = {{
    {"title", kSauceTitleSize, &SauceFields::title},
    {"author", kSauceAuthorSize, &SauceFields::author},
    {"group", kSauceGroupSize, &SauceFields::group},
}};

// The date is taken in local time; "%Y%m%d" gives 8 characters, which fit the 16-byte buffer with
// its terminator.
std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 16> text{};
    std::strftime(text.data(), text.size(), "%Y%m%d", &local);
    return text.data();
}

// Checks only the shape: any year, month 1..12 and day 1..31 whatever the month, so 20240231
// passes; std::stoi only ever sees digits here.
bool isDate(std::string_view text) {
    if (text.size() != 8) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    const int month = std::stoi(std::string(text.substr(4, 2)));
    const int day = std::stoi(std::string(text.substr(6, 2)));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Splits at unescaped commas, undoing \, and \\.
std::optional<std::vector<std::string>> splitItems(std::string_view text) {
    // Starts with one empty item, so empty text gives one empty item and "a,,b" gives "a", "",
    // "b". A trailing backslash, or one before any other character, rejects the whole text.
    std::vector<std::string> items(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            if (i + 1 == text.size() || (text[i + 1] != ',' && text[i + 1] != '\\')) return std::nullopt;
            items.back().push_back(text[++i]);
        } else if (text[i] == ',') {
            items.emplace_back();
        } else {
            items.back().push_back(text[i]);
        }
    }
    return items;
}

// Every rejection is a usage failure, since it comes from what the user typed.
common::Failure invalid(std::string error) { return common::usageFailure(std::move(error)); }

// Overwrites bytes.size() bytes in place, so the record keeps its 128 bytes while the bytes fit.
void put(std::string& record, std::size_t at, std::string_view bytes) { record.replace(at, bytes.size(), bytes); }

// Little-endian: the value 300 in 2 bytes is written as 0x2C, then 0x01.
void putWord(std::string& record, std::size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) record[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

}  // namespace

common::Result<SauceFields> parseSauceFields(std::string_view text) {
    const auto items = splitItems(text);
    if (!items) return invalid("a backslash must be followed by a comma or another backslash");
    SauceFields fields;
    std::vector<std::string> given;
    for (const std::string& item : *items) {
        // Empty items are skipped, so an empty text, a trailing comma or ",," is accepted.
        if (item.empty()) continue;
        const std::size_t equals = item.find('=');
        const std::string key = item.substr(0, equals);
        if (equals == std::string::npos) return invalid("\"" + item + "\" is not KEY=VALUE");
        // Repeated keys are rejected, so "title=a,title=b" fails rather than keeping either value.
        if (std::find(given.begin(), given.end(), key) != given.end()) return invalid(key + " is given twice");
        given.push_back(key);
        // Only the first '=' splits, so "title=a=b" gives the title "a=b".
        const std::string value = item.substr(equals + 1);
        if (key == "date") {
            if (!isDate(value)) return invalid("the date must be CCYYMMDD, as 20240131");
            fields.date = value;
            continue;
        }
        const auto field =
            std::find_if(kTextFields.begin(), kTextFields.end(), [&](const FieldLayout& f) { return f.key == key; });
        if (field == kTextFields.end()) return invalid("unknown field \"" + key + "\" (title, author, group, date)");
        const std::optional<std::string> converted = common::utf8ToCp437Text(value);
        if (!converted) return invalid("the " + key + " has a character that code page 437 cannot show");
        // The length is counted in code page 437 bytes after conversion, one byte per shown
        // character.
        if (converted->size() > field->size) {
            return invalid("the " + key + " has " + std::to_string(converted->size()) + " characters; SAUCE keeps " +
                           std::to_string(field->size) + " at most");
        }
        fields.*(field->field) = *converted;
    }
    // An explicit "date=" never reaches this line empty, because isDate rejects it.
    if (fields.date.empty()) fields.date = today();
    return fields;
}

std::string sauceRecord(const SauceFields& fields, uint32_t fileSize, int rows, bool brightBackgrounds) {
    // Zero-filled, so every byte not written below, such as 100..104, stays zero.
    std::string record(kSauceRecordSize, '\0');
    put(record, 0, "SAUCE00");
    std::size_t at = 7;
    for (const FieldLayout& layout : kTextFields) {
        std::string padded = fields.*(layout.field);
        // Pads each value with spaces to its full field size.
        padded.resize(layout.size, ' ');
        put(record, at, padded);
        at += layout.size;
    }
    put(record, 82, fields.date);
    // The file size goes at 90..93, after the 8-byte date at 82..89; bytes 94..99 then hold the
    // data type, the file type, the columns and the rows.
    putWord(record, 90, fileSize, 4);
    record[94] = char(kCharacterData);
    record[95] = char(kAnsiFile);
    putWord(record, 96, kColumns, 2);
    putWord(record, 98, uint32_t(rows), 2);
    record[105] = char(brightBackgrounds ? kBrightBackgroundFlag : 0);
    std::string font(kFontName);
    font.resize(kFontNameSize, '\0');
    put(record, 106, font);
    // Adds the Ctrl-Z byte in front, so the returned string is 129 bytes long.
    return "\x1a" + record;
}

}  // namespace quilton::engine
