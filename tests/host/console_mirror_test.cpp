// Console mirroring: code page 437 to UTF-8 in a UTF-8 locale, escape
// sequences and line ends untouched; everything unchanged otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/console_mirror.h"
#include "common/cp437_utf8.h"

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
    EXPECT_EQ(out, "A\x1B░[31m░");
}

TEST(ConsoleMirror, OtherLocalesGetTheBytesUnchanged) {
    host::ConsoleMirror mirror(false);
    const std::string in = "\x1B[31m\xDB\x01\r\n";
    EXPECT_EQ(mirror.translate(1, bytes(in)), in);
}

TEST(ConsoleMirror, LocaleIsReadFromTheFirstVariableSet) {
    struct Case {
        const char* all;
        const char* ctype;
        const char* lang;
        bool utf8;
    };
    const Case cases[] = {
        {nullptr, nullptr, "en_GB.UTF-8", true},  {nullptr, "C.utf8", "C", true},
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
        EXPECT_EQ(host::localeIsUtf8(), c.utf8) << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " "
                                                << (c.lang ? c.lang : "-");
    }
    for (const auto& [name, value] : saved) set(name.c_str(), value ? value->c_str() : nullptr);
}

TEST(Cp437, GlyphTextShowsEveryByte) {
    const std::vector<uint8_t> in = {0x00, 'A', 0x03, 0xB3, 0xE1, 0xFF};
    EXPECT_EQ(common::cp437GlyphsToUtf8(in), " A♥│ß\u00A0");
}

}  // namespace
