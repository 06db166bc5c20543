// What goes into and after the text: the SAUCE record byte by byte, its
// fields' limits, and the Unicode form of the text.
#include <gtest/gtest.h>

#include "converter/engine/output/sauce.h"
#include "converter/engine/output/unicode_text.h"
#include "tests/support/failure_message.h"

namespace quilton::engine {
namespace {

uint32_t Word(const std::string& record, std::size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | uint8_t(record[at + std::size_t(i)]);
    return value;
}

TEST(SauceRecord, FieldsSitWhereViewersReadThem) {
    const SauceFields fields{"Hills, sun", "Me", "Q", "20240131"};
    const std::string tail = sauceRecord(fields, 5459, 56, true);

    ASSERT_EQ(tail.size(), 129u);
    EXPECT_EQ(tail[0], '\x1a');
    const std::string record = tail.substr(1);
    EXPECT_EQ(record.substr(0, 7), "SAUCE00");
    EXPECT_EQ(record.substr(7, 35), "Hills, sun" + std::string(25, ' '));
    EXPECT_EQ(record.substr(42, 20), "Me" + std::string(18, ' '));
    EXPECT_EQ(record.substr(62, 20), "Q" + std::string(19, ' '));
    EXPECT_EQ(record.substr(82, 8), "20240131");
    EXPECT_EQ(Word(record, 90, 4), 5459u);
    EXPECT_EQ(record[94], 1) << "character data";
    EXPECT_EQ(record[95], 1) << "ANSi";
    EXPECT_EQ(Word(record, 96, 2), 80u);
    EXPECT_EQ(Word(record, 98, 2), 56u);
    EXPECT_EQ(Word(record, 100, 4), 0u);
    EXPECT_EQ(record[104], 0) << "no comment block";
    EXPECT_EQ(record[105], 1) << "bright backgrounds";
    EXPECT_EQ(record.substr(106), "IBM VGA" + std::string(15, '\0'));
    EXPECT_EQ(sauceRecord(fields, 1, 25, false)[1 + 105], 0);
}

TEST(ParseSauceFields, ValuesBecomeCodePage437WithinTheirSizes) {
    const common::Result<SauceFields> parse =
        parseSauceFields("title=Caf\xc3\xa9\\, 1\\\\2,author=" + std::string(20, 'a') + ",date=19991231");
    ASSERT_TRUE(parse) << parse.error().message;
    EXPECT_EQ(parse->title, "Caf\x82, 1\\2");
    EXPECT_EQ(parse->author, std::string(20, 'a'));
    EXPECT_EQ(parse->group, "");
    EXPECT_EQ(parse->date, "19991231");
    EXPECT_EQ(parseSauceFields("group=G")->date.size(), 8u) << "today's date";

    const std::pair<std::string, const char*> bad[] = {
        {"title=" + std::string(36, 't'), "the title has 36 characters; SAUCE keeps 35 at most"},
        {"group=" + std::string(21, 'g'), "the group has 21 characters; SAUCE keeps 20 at most"},
        {"author=\xf0\x9f\x98\x80", "a character that code page 437 cannot show"},
        {"title=\xc3", "a character that code page 437 cannot show"},
        {"year=1999", "unknown field \"year\""},
        {"title", "\"title\" is not KEY=VALUE"},
        {"date=2024013", "the date must be CCYYMMDD"},
        {"title=a\\b", "a backslash must be followed by a comma or another backslash"},
    };
    for (const auto& [fields, message] : bad) {
        const common::Result<SauceFields> rejected = parseSauceFields(fields);
        EXPECT_FALSE(rejected) << fields;
        EXPECT_NE(quiltest::FailureMessage(rejected).find(message), std::string::npos)
            << quiltest::FailureMessage(rejected);
    }
}

TEST(UnicodeText, GlyphsBecomeTheirCharactersAndLinesEndWithLineFeed) {
    const std::string text = "\x1b[0m\x1b[2J\x1b[1;33;44m\xdc\xb1\x16 \r\n\x1b[0;31;40m\xdb\x1b[0m";
    EXPECT_EQ(unicodeText(text), "\x1b[0m\x1b[2J\x1b[1;33;44m\u2584\u2592\u25ac \n\x1b[0;31;40m\u2588\x1b[0m");
}

// A terminal makes the blink attribute blink; its own codes 100 to 107 give
// the bright background that art viewers read from blink.
TEST(UnicodeText, BrightBackgroundsUseTheTerminalsOwnCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"\x1b[0;5;37;41m", "\x1b[0;37;101m"},               // reset, then blink with both colours
        {"\x1b[44m \x1b[5m", "\x1b[44m \x1b[104m"},          // blink on alone: the background it brightens
        {"\x1b[1;5;32m", "\x1b[1;32;100m"},                  // bold and blink, background black as it was
        {"\x1b[5m\x1b[46m", "\x1b[100m\x1b[106m"},           // a new background while bright
        {"\x1b[5m\x1b[0;31;42m", "\x1b[100m\x1b[0;31;42m"},  // the reset ends it
    };
    for (const auto& [cp437, utf8] : cases) EXPECT_EQ(unicodeText(cp437), utf8) << cp437;
}

}  // namespace
}  // namespace quilton::engine
