// The script parser: what good lines become, and how bad lines are reported.
#include <gtest/gtest.h>

#include "platform/host/script.h"

namespace {

using host::ScriptOp;

// The script of text that parses.
host::Script parseScript(std::string_view text, const std::string& name) {
    // A parse failure is recorded with the parser's message and an empty Script is returned, so
    // the test carries on to its own checks.
    common::Result<host::Script> script = host::parseScript(text, name);
    EXPECT_TRUE(script) << script.error().message;
    return script ? *script : host::Script{};
}

// What the failure of text that does not parse says.
std::string failureOf(std::string_view text) {
    const common::Result<host::Script> script = host::parseScript(text, "S");
    // A script that parses yields "no failure", which no expected message begins with.
    return script ? std::string("no failure") : script.error().message;
}

TEST(ScriptParser, ReadsEachCommandWithItsArguments) {
    const auto script = parseScript(
        "# a comment line\n"
        "\n"
        "move 10 20\n"
        "press 0 199 right   # trailing comment\n"
        "release 5 6\n"
        "click 319 0 both\n"
        "key ctrl+t\n"
        "type Hi #1\r\n"
        "run DIR\n"
        "wait 250\n"
        "snapshot shot.PNG\n"
        "dump A\n"
        "text screen.txt\n",
        "S");
    const auto& c = script.commands;
    ASSERT_EQ(c.size(), 11u);

    EXPECT_EQ(c[0].op, ScriptOp::Move);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[0].x, 10);
    EXPECT_EQ(c[0].y, 20);

    EXPECT_EQ(c[1].op, ScriptOp::Press);
    // Right is 2 and both is 3.
    EXPECT_EQ(c[1].buttons, 2);
    EXPECT_EQ(c[2].op, ScriptOp::Release);
    EXPECT_EQ(c[2].buttons, 7) << "a release without a button name lets every button up";
    EXPECT_EQ(c[3].op, ScriptOp::Click);
    EXPECT_EQ(c[3].buttons, 3);
    EXPECT_EQ(c[3].x, 319);

    ASSERT_EQ(c[4].keys.size(), 1u);
    // ctrl+t is scan code 0x14 with Ctrl held.
    EXPECT_EQ(c[4].keys[0].scanCode, 0x14);
    EXPECT_TRUE(c[4].keys[0].ctrl);

    // The text of `type` is verbatim: '#' is typed, only the CR goes.
    EXPECT_EQ(c[5].op, ScriptOp::Type);
    // The five keys are H, i, the blank, # and 1.
    ASSERT_EQ(c[5].keys.size(), 5u);
    EXPECT_TRUE(c[5].keys[0].shift) << "'H' is typed with Shift";
    EXPECT_EQ(c[5].keys[3].scanCode, 0x04) << "'#' is Shift+3";

    EXPECT_EQ(c[6].op, ScriptOp::Run);
    ASSERT_EQ(c[6].keys.size(), 4u) << "D, I, R, then Enter";
    EXPECT_EQ(c[6].keys.back().scanCode, 0x1C);

    // wait keeps its number as milliseconds; snapshot and dump keep their names as written, case
    // included.
    EXPECT_EQ(c[7].milliseconds, 250u);
    EXPECT_EQ(c[8].target, "shot.PNG");
    EXPECT_TRUE(c[8].isOutput());
    EXPECT_EQ(c[9].target, "A");
    EXPECT_EQ(c[10].op, ScriptOp::Text);
}

TEST(ScriptParser, MachineLineSetsTheMachine) {
    // A snapshot may come before the machine line, while a key before it is rejected in the error
    // cases below.
    const auto script = parseScript(
        "snapshot first.png\n"
        "machine mouse=iret display=none ega=mono equipment=none\n"
        "click 1 1\n",
        "S");
    using S = pc::MachineSettings;
    EXPECT_EQ(script.settings.mouse, S::Mouse::Iret);
    // display=none leaves no display code, while a hex value such as 0a sets it to 0x0A.
    EXPECT_FALSE(script.settings.displayCode.has_value());
    EXPECT_EQ(script.settings.ega, S::Ega::Mono);
    EXPECT_EQ(script.settings.equipment, S::Equipment::None);

    const auto other = parseScript("machine display=0a mouse=off\n", "S");
    EXPECT_EQ(other.settings.displayCode, uint8_t(0x0A));
    EXPECT_EQ(other.settings.mouse, S::Mouse::Off);
    EXPECT_EQ(other.settings.ega, S::Ega::Colour) << "settings not named keep their defaults";
}

struct BadScript {
    const char* text;
    const char* expected;  // the whole message, or its start
};

// Names each case by the message it expects, in test listings.
void PrintTo(const BadScript& bad, std::ostream* out) { *out << bad.expected; }

// Runs NameTheFileAndLine once for each BadScript value listed below.
class ScriptParserErrors : public testing::TestWithParam<BadScript> {};

TEST_P(ScriptParserErrors, NameTheFileAndLine) {
    const std::string message = failureOf(GetParam().text);
    // rfind from position 0 only matches at the start, so expected may be the opening of a longer
    // message.
    EXPECT_EQ(message.rfind(GetParam().expected, 0), 0u) << message;
}

// Each message starts with the script name S and the line number, and blank lines are counted, as
// the third case shows.
INSTANTIATE_TEST_SUITE_P(
    BadLines, ScriptParserErrors,
    testing::Values(
        BadScript{"move 1 2\njump 3\n", "S:2: unknown command 'jump'"},
        BadScript{"move 1\n", "S:1: expected: move X Y"}, BadScript{"move 1 2 3\n", "S:1: expected: move X Y"},
        BadScript{"\n\nmove 320 0\n", "S:3: X must be a number 0..319, not '320'"},
        BadScript{"click 0 200\n", "S:1: Y must be a number 0..199"}, BadScript{"move -1 0\n", "S:1: X must be"},
        BadScript{"move 1x 0\n", "S:1: X must be"}, BadScript{"press 1 1 fourth\n", "S:1: unknown button 'fourth'"},
        BadScript{"key ctrl+nothing\n", "S:1: unknown key 'ctrl+nothing'"},
        BadScript{"key\n", "S:1: expected: key NAME"}, BadScript{"type\n", "S:1: nothing to type"},
        BadScript{"type caf\xC3\xA9\n", "S:1: no key types"}, BadScript{"wait soon\n", "S:1: MS must be"},
        BadScript{"snapshot shot.bmp\n", "S:1: a snapshot is a .png file"},
        BadScript{"dump\n", "S:1: expected: dump NAME"}, BadScript{"text a b\n", "S:1: expected: text FILE"},
        BadScript{"key esc\nmachine mouse=off\n", "S:2: machine settings must come before any input"},
        BadScript{"machine mouse=maybe\n", "S:1: mouse must be one of on, off, iret"},
        BadScript{"machine display=123\n", "S:1: display must be a hex code"},
        BadScript{"machine colour=yes\n", "S:1: unknown machine setting 'colour'"},
        BadScript{"machine mouse\n", "S:1: expected KEY=VALUE"},
        // Bytes from the script reach the terminal only escaped, and cut.
        BadScript{"key \x1B]0;title\x07\n", "S:1: unknown key '\\x1b]0;title\\x07'"},
        BadScript{"\x1B[6n 1\n", "S:1: unknown command '\\x1b[6n'"}));

TEST(ScriptParser, LongBadWordsAreCutInTheMessage) {
    // A 5000-letter key name must come back cut to under 120 characters, ending in an ellipsis
    // before the closing quote.
    const std::string message = failureOf("key " + std::string(5000, 'q') + "\n");
    EXPECT_LT(message.size(), 120u) << message;
    EXPECT_NE(message.find("qqq...'"), std::string::npos) << message;
}

// '#' starts a comment at the start of a line or after a blank; the text of
// `type` and `run` is taken whole.
TEST(ScriptParser, HashStartsACommentOnlyAtALineStartOrAfterABlank) {
    // The indented comment goes. In "shot#1.png #2", only the hash after a blank starts a comment,
    // while the run text keeps " # kept".
    const auto script = parseScript("  # indented comment\nsnapshot shot#1.png #2\nrun TYPE A#B.TXT # kept\n", "S");
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].target, "shot#1.png");
    // "TYPE A#B.TXT # kept" is 19 characters, and Enter makes 20 keys.
    EXPECT_EQ(script.commands[1].keys.size(), std::string("TYPE A#B.TXT # kept").size() + 1);
}

TEST(ScriptParser, OutputIntoAMissingFolderNamesTheLine) {
    const auto script = parseScript("key a\ntext .\nsnapshot /nonexistent/folder/shot.png\n", "S");
    const common::Result<void> folders = host::checkOutputFolders(script, "S");
    ASSERT_FALSE(folders);
    EXPECT_EQ(folders.error().message,
              "S:3: no folder '/nonexistent/folder' to write '/nonexistent/folder/shot.png' in");
}

TEST(ScriptParser, MissingFileIsAnError) { EXPECT_FALSE(host::loadScript("/nonexistent/script.txt")); }

}  // namespace
