/*
 * Runs command lines for the machine's DOS as a program like any other. run picks either one "/C"
 * line or the prompt loop, and execute splits off the redirections and points handles 0 and 1 at
 * the files for one command. executeCommand then sends the first word to the kBuiltins table, a
 * drive change or EXEC. Every DOS call passes fixed buffers at offsets in the interpreter's code
 * segment. The prompt loop stops when exitRequested_ is set after a command or when a file used as
 * standard input runs out.
 */
#include "platform/pc/shell/command_interpreter.h"

#include <algorithm>

#include "platform/pc/calls/dos_error.h"
#include "platform/pc/calls/dos_text.h"
#include "platform/pc/calls/int21.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/shell/private/layout.h"
#include "platform/pc/shell/private/redirection.h"

namespace pc {

namespace {

using namespace interpreter_layout;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

constexpr uint16_t kStandardInput = 0;
constexpr uint16_t kDeviceBit = 0x80;  // in the device information of function 4400h

std::string_view trimLeft(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

}  // namespace

// Matched exactly against the upper-cased command word; CD and CHDIR share one method.
const CommandInterpreter::BuiltinEntry CommandInterpreter::kBuiltins[] = {
    {"TYPE", &CommandInterpreter::type},          {"DIR", &CommandInterpreter::dir},
    {"CD", &CommandInterpreter::changeDirectory}, {"CHDIR", &CommandInterpreter::changeDirectory},
    {"CLS", &CommandInterpreter::clearScreen},    {"VER", &CommandInterpreter::version},
    {"EXIT", &CommandInterpreter::exit},
};

int commandInterpreterMain(Machine& machine, const ProgramContext& context) {
    // A fresh interpreter for each start, so exitRequested_ begins false every time.
    CommandInterpreter interpreter(machine, context);
    return interpreter.run(context.commandTail);
}

void registerCommandInterpreter(Dos& dos) {
    dos.registerProgram(std::string(Dos::kInterpreter), commandInterpreterMain, CommandInterpreter::kParagraphs);
}

CommandInterpreter::CommandInterpreter(Machine& machine, const ProgramContext& context)
    : machine_(machine), codeSegment_(context.codeSegment) {}

int CommandInterpreter::run(std::string_view tail) {
    tail = trimLeft(tail);
    // Only these two characters are checked, so " /c dir" and "/CDIR" both run "DIR"
    // (executeCommand trims leading blanks) and return that line's status.
    if (tail.size() >= 2 && tail[0] == '/' && (tail[1] == 'C' || tail[1] == 'c')) {
        return execute(tail.substr(2));
    }
    return promptLoop();
}

int CommandInterpreter::promptLoop() {
    for (;;) {
        // Checked before the prompt is printed, so a script that ends leaves no prompt behind.
        if (inputEnded()) return 0;
        print(currentFolder() + ">");
        const std::string line = readLine();
        // Line input echoes only the carriage return that ends it; this line feed moves on to the
        // next line.
        print("\n");
        // A blank line runs nothing and gets no extra empty line.
        if (trimLeft(line).empty()) continue;
        execute(line);
        if (exitRequested_) return 0;
        print("\r\n");
    }
}

// Lines that come from a file (COMMAND < LINES.TXT) end with it.
bool CommandInterpreter::inputEnded() {
    const DosResult<uint16_t> device = int21::deviceInformation(machine_, kStandardInput);
    // A device, or a query that fails, never counts as ended; only a file whose input status says
    // nothing is left does.
    if (!device.ok() || (device.value & kDeviceBit) != 0) return false;
    const DosResult<bool> ready = int21::inputReady(machine_, kStandardInput);
    return ready.ok() && !ready.value;
}

int CommandInterpreter::execute(std::string_view line) {
    const RedirectedLine split = splitRedirections(line);
    if (!split.valid) {
        print("Syntax error\r\n");
        return 1;
    }
    StandardHandles handles(machine_, buffer(kPath));
    // On failure redirect has already undone its work, so nothing is restored here.
    if (const auto failure = handles.redirect(split.redirection)) {
        print(*failure);
        return 1;
    }
    const int status = executeCommand(split.command);
    // Handles come back before returning, so the next prompt reaches the interpreter's own output.
    handles.restore();
    return status;
}

int CommandInterpreter::executeCommand(std::string_view line) {
    line = trimLeft(line);
    // The command word ends at a blank or a switch ("DIR/W"); "CD.." and "CD\" need no blank either.
    size_t end = std::min(line.find_first_of(" \t/"), line.size());
    // "CD.." first gets end 4, then is cut back to 2, giving word "CD" and rest "..". "CDROM"
    // keeps its whole word.
    if (end > 2 && asciiUpper(line.substr(0, 2)) == "CD" && (line[2] == '.' || line[2] == '\\')) end = 2;
    const std::string word = asciiUpper(line.substr(0, end));
    const std::string_view rest = line.substr(end);
    // An empty word, as in a line starting with "/", does nothing and succeeds.
    if (word.empty()) return 0;
    for (const BuiltinEntry& entry : kBuiltins) {
        // A builtin gets the rest without its leading blanks; a switch such as "/W" stays in it.
        if (entry.name == word) return (this->*entry.run)(trimLeft(rest));
    }
    // Only a bare "X:" changes drive; "A: FOO" goes to runProgram with the word "A:".
    if (word.size() == 2 && word[1] == ':' && trimLeft(rest).empty()) return changeDrive(word[0]);
    // The program's tail is the rest as it stands, leading blank included.
    return runProgram(word, rest);
}

int CommandInterpreter::changeDrive(char letter) {
    // The letter is already upper case, so "C:" selects drive 2. Success is judged by reading the
    // current drive back.
    int21::selectDrive(machine_, uint8_t(letter - 'A'));
    if (currentDrive() != letter - 'A') {
        print(kInvalidDrive);
        return 1;
    }
    return 0;
}

int CommandInterpreter::runProgram(std::string_view word, std::string_view tail) {
    const std::string path = Dos::of(machine_).findProgram(word);
    if (path.empty()) {
        print("Bad command or file name\r\n");
        return 1;
    }
    const DosStatus started = int21::execProgram(machine_, buffer(kExecArea), path, tail);
    if (!started.ok()) {
        // Any EXEC error other than lack of memory is shown as an unknown command.
        print(started.error == dos_error::kNotEnoughMemory ? "Not enough memory\r\n" : "Bad command or file name\r\n");
        return 1;
    }
    // The child's return code becomes this command's status.
    return int21::returnCode(machine_).status;
}

void CommandInterpreter::print(std::string_view text) {
    while (!text.empty()) {
        // 600 characters take writes of 256, 256 and 88 bytes through the output buffer.
        const size_t chunk = std::min<size_t>(text.size(), kOutputSize);
        for (size_t i = 0; i < chunk; ++i) machine_.memory().write8(buffer(uint16_t(kOutput + i)), uint8_t(text[i]));
        int21::writeFile(machine_, kStandardOutput, buffer(kOutput), uint16_t(chunk));
        text.remove_prefix(chunk);
    }
}

std::string CommandInterpreter::readLine() {
    Memory& memory = machine_.memory();
    // Function 0Ah's buffer holds the capacity at +0, the count read at +1 and the text from +2.
    // The count leaves out the ending carriage return.
    memory.write8(buffer(kLineInput), kLineCapacity);
    int21::bufferedInput(machine_, buffer(kLineInput));
    const uint8_t count = memory.read8(buffer(kLineInput + 1));
    std::string line;
    for (uint16_t i = 0; i < count; ++i) line.push_back(char(memory.read8(buffer(uint16_t(kLineInput + 2 + i)))));
    return line;
}

int CommandInterpreter::currentDrive() { return int21::currentDrive(machine_); }

std::string CommandInterpreter::currentFolder(int drive) {
    if (drive < 0) drive = currentDrive();
    // Function 47h numbers drives from 1, hence drive + 1. Its answer has no drive or leading
    // backslash, so drive 2 with folder "SUB" gives "C:\SUB".
    const auto folder = int21::currentDirectory(machine_, uint8_t(drive + 1), buffer(kFolder));
    return std::string{char('A' + drive), ':', '\\'} + folder.value;
}

}  // namespace pc
