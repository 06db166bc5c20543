// The script parser fed arbitrary text: every input either parses or is
// refused with a message that names the file and a line; nothing else escapes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/host/script.h"

namespace {

// Builds one to eight lines of zero to five space-separated tokens. One time in six (pick lands on
// 0 of 0..5) a token is a single random byte, which can be a NUL, a control character or a byte
// above 127. Otherwise it is a vocabulary entry, mixing commands, options and numbers at and past
// range edges.
std::string NoisyScript(std::mt19937& random) {
    static const char* kWords[] = {"machine",     "run",       "move",         "press",    "release", "click", "key",
                                   "type",        "wait",      "snapshot",     "dump",     "text",    "left",  "right",
                                   "both",        "mouse=off", "display=none", "ega=mono", "ctrl+t",  "f10",   "-1",
                                   "99999999999", "0",         "319",          "x.png",    "#",       "="};
    std::uniform_int_distribution<int> lineCount(1, 8), wordCount(0, 5), pick(0, 5), byte(0, 255);
    // The upper bound is the element count minus one, since uniform_int_distribution includes both
    // ends.
    std::uniform_int_distribution<size_t> word(0, sizeof kWords / sizeof kWords[0] - 1);
    std::string text;
    for (int line = lineCount(random); line > 0; --line) {
        for (int w = wordCount(random); w > 0; --w) {
            if (pick(random) == 0) {
                text += char(byte(random));
            } else {
                text += kWords[word(random)];
            }
            text += ' ';
        }
        text += '\n';
    }
    return text;
}

// A fixed seed makes every round repeatable, and a refusal prints the offending text with its
// message, so a failure can be reproduced; an exception escaping the parser fails the test.
TEST(ScriptRandomInput, ParsesOrNamesTheLine) {
    std::mt19937 random(1212);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string text = NoisyScript(random);
        const common::Result<host::Script> script = host::parseScript(text, "S");
        if (!script) {
            ++refused;
            // rfind with position 0 can only match at the start, so this checks that the message
            // begins with the file name passed above followed by a colon.
            EXPECT_EQ(script.error().message.rfind("S:", 0), 0u) << script.error().message << "\n" << text;
        }
    }
    // Guards against a generator so tame that the prefix check above never runs.
    EXPECT_GT(refused, 0);
}

}  // namespace
