// The command interpreter, COMMAND.COM: a program like any other, talking to
// DOS through INT 21h. "/C line" runs one line and ends with its status;
// without /C it shows the C:\> prompt and reads lines until EXIT (or until
// the file its standard input comes from ends). Internal commands: TYPE, DIR,
// CD/CHDIR, CLS, VER, EXIT and "X:" to change drive; any other word names a
// registered program, started through EXEC with the rest of the line as its
// command tail. "<", ">" and ">>" redirect a command's standard input and
// output (private/redirection.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/dos/dos.h"

namespace pc {

class Machine;

int commandInterpreterMain(Machine& machine, const ProgramContext& context);
// Makes the interpreter DOS's COMMAND.COM (C:\COMMAND.COM), which runs the
// command lines of Dos::runCommand and the prompt of Dos::runShell.
void registerCommandInterpreter(Dos& dos);

class CommandInterpreter {
public:
    // Its block: the PSP and a small image holding its buffers.
    static constexpr uint16_t kParagraphs = 0x80;

    CommandInterpreter(Machine& machine, const ProgramContext& context);

    // What the command tail asks for: one line (/C) or the prompt.
    int run(std::string_view tail);
    // One command line, its redirections included; returns its status.
    int execute(std::string_view line);

private:
    using Builtin = int (CommandInterpreter::*)(std::string_view arguments);
    struct BuiltinEntry {
        std::string_view name;
        Builtin run;
    };
    static const BuiltinEntry kBuiltins[];
    // What a drive change or DIR says of a drive that is not there.
    static constexpr std::string_view kInvalidDrive = "Invalid drive\r\n";

    int promptLoop();
    bool inputEnded();
    int executeCommand(std::string_view command);
    int runProgram(std::string_view word, std::string_view tail);
    int changeDrive(char letter);

    // Internal commands (command_interpreter_builtins.cpp).
    int type(std::string_view arguments);
    int dir(std::string_view arguments);
    int changeDirectory(std::string_view arguments);
    int clearScreen(std::string_view arguments);
    int version(std::string_view arguments);
    int exit(std::string_view arguments);

    // DOS calls through the interpreter's own buffers.
    void print(std::string_view text);
    std::string readLine();
    std::string currentFolder(int drive = -1);  // "C:\SUB"; -1: the current drive
    int currentDrive();
    FarPtr buffer(uint16_t offset) const { return FarPtr{codeSegment_, offset}; }

    Machine& machine_;
    uint16_t codeSegment_;
    bool exitRequested_ = false;
};

}  // namespace pc
