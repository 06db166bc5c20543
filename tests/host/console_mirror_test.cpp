// Console mirroring: code page 437 to UTF-8 in a UTF-8 locale; only the
// console's own sequences reach the terminal, rewritten; the terminal is
// given back with default colours at the start of a line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common/cp437_utf8.h"
#include "platform/host/console_mirror.h"

namespace {

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ConsoleMirror, TranslatesGlyphsButKeepsControlsAndEscapes) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain text\r\n", "plain text\r\n"},
        {"\xDB\xB1\xDF\xDC", "█▒▀▄"},
        {"\x1B[1;33;44m\xFE\x1B[0m", "\x1B[1;33;44m■\x1B[0m"},
        {"\x01\x10\x1A\x7F", "☺►→⌂"},
        {"\x07\x08\t", "\x07\x08\t"},
        {"C:\\>\x82", "C:\\>é"},
    };
    for (const Case& c : cases) {
        host::ConsoleMirror mirror(true);
        EXPECT_EQ(mirror.translate(1, bytes(c.in)), c.out) << c.in;
    }
}

TEST(ConsoleMirror, EscapeSequenceSplitOverWritesStaysIntact) {
    host::ConsoleMirror mirror(true);
    std::string out = mirror.translate(1, bytes("A\x1B"));
    out += mirror.translate(2, bytes("\xB0"));  // the other stream has its own state
    out += mirror.translate(1, bytes("[3"));
    out += mirror.translate(1, bytes("1m\xB0"));
    EXPECT_EQ(out, "A░\x1B[31m░");
}

TEST(ConsoleMirror, OtherLocalesGetTheBytesButNoControlCodes) {
    host::ConsoleMirror mirror(false);
    EXPECT_EQ(mirror.translate(1, bytes("\x1B[31m\xDB\x01\x9B\r\n")), "\x1B[31m\xDB??\r\n");
}

// What a hostile file may hold, and what the terminal gets of it: only
// sequences the console acts on, written afresh; the rest is glyphs or nothing.
TEST(ConsoleMirror, OnlyTheConsolesOwnSequencesReachTheTerminal) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"\x1B]0;owned\x07", "←]0;owned\x07"},        // window title: shown as text
        {"\x1B[6n", ""},                              // cursor report
        {"\x1B[?1049h\x1B[?25l", ""},                 // private modes
        {"\x1BP1$qm\x1B\\", "←P1$qm←\\"},             // device string
        {"\x1B[5i\x1B[0c\x1B[3J\x1B[1K\x1B[4m", ""},  // printer, identify, other clears, underline
        {"\x1B[38;5;196;1m", "\x1B[5;1m"},            // only the console's renditions
        {"\x1B[m\x1B[2J", "\x1B[0m\x1B[2J\x1B[H"},    // clear homes the cursor, as on the console
        {"\x1B[99;300H\x1B[f\x1B[9999A\x1B[C\x1B[K", "\x1B[25;80H\x1B[1;1H\x1B[80A\x1B[1C\x1B[K"},
        {"\x1B[s\x1B[u", "\x1B[s\x1B[u"},
    };
    for (const Case& c : cases) {
        host::ConsoleMirror mirror(true);
        EXPECT_EQ(mirror.translate(1, bytes(c.in)), c.out) << c.in.substr(1);
    }
}

TEST(ConsoleMirror, ClosingGivesBackDefaultColoursAndALineStart) {
    struct Case {
        std::string out;  // written to standard output
        std::string err;  // then to standard error
        std::string closeOut;
        std::string closeErr;
    };
    const Case cases[] = {
        {"\nThanks!", "", "\n", ""},
        {"\x1B[1;33mdone\r\n", "", "\x1B[0m", ""},
        {"\x1B[31mred\x1B[0m\r\n", "", "", ""},
        {"listing", "ERROR: x \r\n", "", ""},
        {"", "\x1B[44mhalf", "", "\x1B[0m\n"},
        {"\x1B[2J", "", "", ""},
    };
    for (const Case& c : cases) {
        host::ConsoleMirror mirror(true);
        mirror.translate(1, bytes(c.out));
        mirror.translate(2, bytes(c.err));
        EXPECT_EQ(mirror.closing(1), c.closeOut) << c.out << c.err;
        EXPECT_EQ(mirror.closing(2), c.closeErr) << c.out << c.err;
        EXPECT_EQ(mirror.closing(1) + mirror.closing(2), "") << "a second closing adds nothing";
    }
}

TEST(ConsoleMirror, LocaleIsReadFromTheFirstVariableSet) {
    struct Case {
        const char* all;
        const char* ctype;
        const char* lang;
        bool utf8;
    };
    const Case cases[] = {
        {nullptr, nullptr, "en_GB.UTF-8", true},    {nullptr, "C.utf8", "C", true},
        {"C", "en_US.UTF-8", "en_US.UTF-8", false}, {"", "", "de_DE.ISO-8859-1", false},
        {nullptr, nullptr, nullptr, false},
    };
    // Restored afterwards: later tests in this process read the locale too.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    auto set = [](const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    for (const Case& c : cases) {
        set("LC_ALL", c.all);
        set("LC_CTYPE", c.ctype);
        set("LANG", c.lang);
        EXPECT_EQ(host::localeIsUtf8(), c.utf8)
            << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " " << (c.lang ? c.lang : "-");
    }
    for (const auto& [name, value] : saved) set(name.c_str(), value ? value->c_str() : nullptr);
}

TEST(Cp437, GlyphTextShowsEveryByte) {
    const std::vector<uint8_t> in = {0x00, 'A', 0x03, 0xB3, 0xE1, 0xFF};
    EXPECT_EQ(common::cp437GlyphsToUtf8(in), " A♥│ß\u00A0");
}

}  // namespace
