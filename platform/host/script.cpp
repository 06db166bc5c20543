// The script parser: a table from command word to its argument parser.
#include "platform/host/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/host/printable_text.h"

namespace host {

namespace {

// A problem with one line; the caller adds the file and line number.
struct LineError {
    // The text without file or line, which parseScript adds.
    std::string message;
};

// Positions are limited to the 320x200 graphics picture.
constexpr int kMaxX = 319;
constexpr int kMaxY = 199;
// The longest wait is 3,600,000 ms, which is one hour.
constexpr uint32_t kMaxWait = 3'600'000;
// Script paths shown in messages are cut to this many bytes.
constexpr std::size_t kShownPathLength = 200;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks are only space and tab. Runs of blanks collapse, and empty or all-blank text gives no
// words.
std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isBlank(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && !isBlank(text[at])) ++at;
        if (at > start) words.push_back(text.substr(start, at - start));
    }
    return words;
}

// Text after a blank-preceded '#' is a comment.
std::string_view withoutComment(std::string_view text) {
    // The text checked here starts right after the command word, so a '#' joined to a word, as in
    // "a#b", stays part of that word.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '#' && isBlank(text[i - 1])) return text.substr(0, i);
    }
    return text;
}

std::string quotedWord(std::string_view word) { return "'" + printableExcerpt(word) + "'"; }

// The whole word must be consumed, and from_chars rejects a leading '+' or blank. So "12px" fails
// with "X must be a number 0..319, not '12px'".
long parseNumber(std::string_view word, long low, long high, std::string_view what) {
    long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < low || value > high) {
        throw LineError{std::string(what) + " must be a number " + std::to_string(low) + ".." + std::to_string(high) +
                        ", not " + quotedWord(word)};
    }
    return value;
}

uint16_t parseButtons(std::string_view word) {
    static constexpr std::pair<std::string_view, uint16_t> kButtons[] = {
        {"left", 1}, {"right", 2}, {"middle", 4}, {"both", 3}};
    for (const auto& [name, bits] : kButtons) {
        if (word == name) return bits;
    }
    throw LineError{"unknown button " + quotedWord(word) + " (left, right, middle or both)"};
}

struct Line {
    std::string_view word;
    std::vector<std::string_view> args;  // blank-separated, comment removed
    std::string_view text;               // everything after the word, verbatim
};

// Both bounds are inclusive.
void expectArgs(const Line& line, std::size_t least, std::size_t most, std::string_view usage) {
    if (line.args.size() < least || line.args.size() > most) {
        throw LineError{"expected: " + std::string(usage)};
    }
}

// Callers have already checked the argument count, so args[0] and args[1] exist.
void parsePosition(const Line& line, ScriptCommand& command) {
    command.x = int(parseNumber(line.args[0], 0, kMaxX, "X"));
    command.y = int(parseNumber(line.args[1], 0, kMaxY, "Y"));
}

void parsePointer(const Line& line, ScriptCommand& command, uint16_t defaultButtons) {
    expectArgs(line, 2, 3, std::string(line.word) + " X Y [left|right|middle|both]");
    parsePosition(line, command);
    command.buttons = line.args.size() == 3 ? parseButtons(line.args[2]) : defaultButtons;
}

// Every character must map to a key; one character that does not rejects the whole line.
std::vector<pc::KeyStroke> keysForText(std::string_view text) {
    if (text.empty()) throw LineError{"nothing to type"};
    std::vector<pc::KeyStroke> keys;
    for (char c : text) {
        const auto key = pc::keyForCharacter(c);
        if (!key) throw LineError{"no key types " + quotedWord(std::string_view(&c, 1))};
        keys.push_back(*key);
    }
    return keys;
}

void parseRun(const Line& line, ScriptCommand& command) {
    // line.text keeps comments and trailing blanks, so "run dir # list" types "dir # list" and
    // then presses Enter.
    command.keys = keysForText(line.text);
    command.keys.push_back(pc::keyForName("enter").value());
}
void parseType(const Line& line, ScriptCommand& command) { command.keys = keysForText(line.text); }
void parseMove(const Line& line, ScriptCommand& command) {
    expectArgs(line, 2, 2, "move X Y");
    parsePosition(line, command);
}
// Press and click default to the left button, bit 1.
void parsePress(const Line& line, ScriptCommand& command) { parsePointer(line, command, 1); }
void parseClick(const Line& line, ScriptCommand& command) { parsePointer(line, command, 1); }
// Without a button name every button comes up.
void parseRelease(const Line& line, ScriptCommand& command) { parsePointer(line, command, 7); }
void parseKey(const Line& line, ScriptCommand& command) {
    expectArgs(line, 1, 1, "key NAME");
    const auto key = pc::keyForName(line.args[0]);
    if (!key) throw LineError{"unknown key " + quotedWord(line.args[0])};
    // A single named key, with no typing of text.
    command.keys = {*key};
}
void parseWait(const Line& line, ScriptCommand& command) {
    expectArgs(line, 1, 1, "wait MS");
    // A wait of 0 is allowed.
    command.milliseconds = uint32_t(parseNumber(line.args[0], 0, kMaxWait, "MS"));
}
void parseSnapshot(const Line& line, ScriptCommand& command) {
    expectArgs(line, 1, 1, "snapshot FILE.png");
    std::string lowered(line.args[0]);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) { return char(std::tolower(c)); });
    // The check uses a lowercased copy, while the target keeps its original case. The length check
    // rejects ".png" with nothing in front of it.
    if (lowered.size() < 5 || !lowered.ends_with(".png")) throw LineError{"a snapshot is a .png file"};
    command.target = line.args[0];
}
void parseDump(const Line& line, ScriptCommand& command) {
    expectArgs(line, 1, 1, "dump NAME");
    // The name itself gets no check here; checkOutputFolders checks its parent folder later.
    command.target = line.args[0];
}
void parseText(const Line& line, ScriptCommand& command) {
    expectArgs(line, 1, 1, "text FILE");
    command.target = line.args[0];
}

// Ties a command word to its op and to the function that fills the command's fields.
struct CommandEntry {
    std::string_view word;
    ScriptOp op;
    void (*parse)(const Line&, ScriptCommand&);
};

// parseLine scans this table in order, and the words are unique. "machine" is not listed because
// it changes settings rather than adding a command.
constexpr CommandEntry kCommands[] = {
    {"run", ScriptOp::Run, parseRun},
    {"move", ScriptOp::Move, parseMove},
    {"press", ScriptOp::Press, parsePress},
    {"release", ScriptOp::Release, parseRelease},
    {"click", ScriptOp::Click, parseClick},
    {"key", ScriptOp::Key, parseKey},
    {"type", ScriptOp::Type, parseType},
    {"wait", ScriptOp::Wait, parseWait},
    {"snapshot", ScriptOp::Snapshot, parseSnapshot},
    {"dump", ScriptOp::Dump, parseDump},
    {"text", ScriptOp::Text, parseText},
};

// Collects the names while scanning, so the error lists them all, as in "mouse must be one of on,
// off, iret, not 'yes'".
template <typename Enum, std::size_t N>
Enum parseChoice(std::string_view key, std::string_view value, const std::pair<std::string_view, Enum> (&choices)[N]) {
    std::string names;
    for (const auto& [name, result] : choices) {
        if (value == name) return result;
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    throw LineError{std::string(key) + " must be one of " + names + ", not " + quotedWord(value)};
}

void applySetting(std::string_view key, std::string_view value, pc::MachineSettings& settings) {
    using S = pc::MachineSettings;
    if (key == "mouse") {
        settings.mouse =
            parseChoice<S::Mouse>(key, value, {{"on", S::Mouse::On}, {"off", S::Mouse::Off}, {"iret", S::Mouse::Iret}});
    } else if (key == "ega") {
        settings.ega = parseChoice<S::Ega>(
            key, value, {{"colour", S::Ega::Colour}, {"mono", S::Ega::Mono}, {"none", S::Ega::None}});
    } else if (key == "equipment") {
        settings.equipment = parseChoice<S::Equipment>(
            key, value, {{"colour", S::Equipment::Colour}, {"mono", S::Equipment::Mono}, {"none", S::Equipment::None}});
    } else if (key == "display") {
        // "none" removes the display code.
        if (value == "none") {
            settings.displayCode.reset();
            return;
        }
        unsigned code = 0;
        // Base 16 with at most two digits: "1F" is accepted, "100" is too long, and "0x1F" stops
        // at the 'x' and fails.
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), code, 16);
        if (error != std::errc() || end != value.data() + value.size() || value.size() > 2) {
            throw LineError{"display must be a hex code 00..FF or none, not " + quotedWord(value)};
        }
        settings.displayCode = uint8_t(code);
    } else {
        throw LineError{"unknown machine setting " + quotedWord(key) + " (mouse, display, ega, equipment)"};
    }
}

// Settings are accepted only while every command so far is an output command. Each pair is split
// at its first '=' and applied in order, so a later value for a key replaces an earlier one.
void parseMachine(const Line& line, Script& script) {
    const bool inputSeen = std::any_of(script.commands.begin(), script.commands.end(),
                                       [](const ScriptCommand& c) { return !c.isOutput(); });
    if (inputSeen) throw LineError{"machine settings must come before any input command"};
    if (line.args.empty()) throw LineError{"expected: machine KEY=VALUE ..."};
    for (std::string_view arg : line.args) {
        const std::size_t equals = arg.find('=');
        if (equals == std::string_view::npos) throw LineError{"expected KEY=VALUE, not " + quotedWord(arg)};
        applySetting(arg.substr(0, equals), arg.substr(equals + 1), script.settings);
    }
}

// Lines that are blank, or whose first non-blank character is '#', add nothing. The command word
// is taken before any comment is stripped, so "move#x" is an unknown command.
void parseLine(std::string_view raw, int number, Script& script) {
    std::size_t start = 0;
    while (start < raw.size() && isBlank(raw[start])) ++start;
    if (start == raw.size() || raw[start] == '#') return;
    std::size_t wordEnd = start;
    while (wordEnd < raw.size() && !isBlank(raw[wordEnd])) ++wordEnd;
    Line line;
    line.word = raw.substr(start, wordEnd - start);
    std::size_t textStart = wordEnd;
    while (textStart < raw.size() && isBlank(raw[textStart])) ++textStart;
    line.text = raw.substr(textStart);
    // The args are split from the comment-stripped rest of the line, while line.text keeps that
    // rest verbatim.
    line.args = splitWords(withoutComment(raw.substr(wordEnd)));

    if (line.word == "machine") {
        parseMachine(line, script);
        return;
    }
    for (const CommandEntry& entry : kCommands) {
        if (entry.word != line.word) continue;
        ScriptCommand command;
        command.op = entry.op;
        command.line = number;
        // A parser that throws stops the push, so a rejected line adds no command.
        entry.parse(line, command);
        script.commands.push_back(std::move(command));
        return;
    }
    throw LineError{"unknown command " + quotedWord(line.word)};
}

}  // namespace

// Because the loop runs while at <= size, a last line with no newline is still parsed. A trailing
// newline yields one more empty line, which is skipped. Every line counts, including blank ones,
// so the numbers match the file's own line numbers.
common::Result<Script> parseScript(std::string_view text, const std::string& name) {
    Script script;
    int number = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(at, end - at);
        // Lines ending in CR LF lose the CR.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        ++number;
        // A line's checks throw LineError from any depth; it is said here once.
        try {
            parseLine(raw, number, script);
        } catch (const LineError& error) {
            // The first bad line ends the parse, with the message "name:number: message".
            return common::usageFailure(name + ":" + std::to_string(number) + ": " + error.message);
        }
        at = end + 1;
    }
    return script;
}

// The parent folder of each output target must already be a directory. A bare file name has an
// empty parent, meaning the current folder, and passes. A filesystem error counts as a missing
// folder, and the first failure is returned.
common::Result<void> checkOutputFolders(const Script& script, const std::string& name) {
    for (const ScriptCommand& command : script.commands) {
        if (!command.isOutput()) continue;
        const std::filesystem::path folder = std::filesystem::path(command.target).parent_path();
        std::error_code error;
        if (folder.empty() || std::filesystem::is_directory(folder, error)) continue;
        return common::usageFailure(name + ":" + std::to_string(command.line) + ": no folder " +
                                    quotedWord(folder.string()) + " to write " + quotedWord(command.target) + " in");
    }
    return {};
}

common::Result<Script> loadScript(const std::filesystem::path& file) {
    const bool standardInput = file == kStandardInputScript;
    // The path is turned printable and shortened before it can appear in a message.
    const std::string name = standardInput ? "standard input" : printableExcerpt(file.string(), kShownPathLength);
    std::ifstream opened;
    if (!standardInput) opened.open(file, std::ios::binary);
    std::istream& in = standardInput ? std::cin : opened;
    if (!in) return common::usageFailure(name + ": cannot read the script");
    std::ostringstream text;
    // Reads the whole stream. Only bad() counts as a read error here, since reaching the end is
    // normal.
    text << in.rdbuf();
    if (in.bad()) return common::usageFailure(name + ": cannot read the script");
    common::Result<Script> script = parseScript(text.str(), name);
    if (!script) return script;
    // Folders are checked only after the whole script parses, so syntax errors are reported first.
    if (common::Result<void> folders = checkOutputFolders(*script, name); !folders) return folders.error();
    return script;
}

}  // namespace host
