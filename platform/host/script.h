// Scripts for the headless host: one command a line, `#` starts a comment
// (a whole line, or after a blank; the text of `type` and `run` is taken
// verbatim to the end of the line). Every line is checked before anything
// runs; a bad line is a usage failure that names the file and the line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "platform/pc/bios/keyboard.h"
#include "platform/pc/core/settings.h"

namespace host {

enum class ScriptOp { Run, Move, Press, Release, Click, Key, Type, Wait, Snapshot, Dump, Text };

struct ScriptCommand {
    ScriptOp op = ScriptOp::Move;
    int line = 0;
    int x = 0, y = 0;                 // Move, Press, Release, Click
    uint16_t buttons = 0;             // Press, Release, Click: mouse button bits
    std::vector<pc::KeyStroke> keys;  // Key: one; Type: one per character; Run: those, then Enter
    uint32_t milliseconds = 0;        // Wait
    std::string target;               // Snapshot, Dump, Text: file or base name

    // Snapshot, dump and text write files; wait lets time pass; the rest is input.
    bool isOutput() const { return op == ScriptOp::Snapshot || op == ScriptOp::Dump || op == ScriptOp::Text; }
    bool isInput() const { return !isOutput() && op != ScriptOp::Wait; }
};

struct Script {
    pc::MachineSettings settings;
    std::vector<ScriptCommand> commands;
};

// `name` is how failures refer to the script ("NAME:LINE: what is wrong").
common::Result<Script> parseScript(std::string_view text, const std::string& name);
// Every snapshot, dump and text target must lie in a folder that exists
// (relative names from the current folder), so that a run does not end at
// its first picture.
common::Result<void> checkOutputFolders(const Script& script, const std::string& name);
// Parses the file and checks its output folders. "-" is standard input; any
// stream that can be read (a pipe, a FIFO, /dev/stdin) is read to its end.
common::Result<Script> loadScript(const std::filesystem::path& file);
inline constexpr std::string_view kStandardInputScript = "-";

}  // namespace host
