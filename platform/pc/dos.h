// DOS (INT 21h) on the virtual PC: the services the programs use, a drive
// mapped to a host folder, program loading with PSP and environment, program
// exit from any depth, the console with its ANSI driver, and the command
// interpreter with its registry of programs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

class Machine;

// What a loaded program knows about itself.
struct ProgramContext {
    uint16_t psp = 0;          // segment of its program segment prefix
    uint16_t codeSegment = 0;  // its own load image: handlers and data may be placed here
    std::string path;          // full DOS path, as DOS records it in the environment (C:\QUILTON.EXE)
    std::string commandTail;   // the command tail, as at PSP:0081h
    std::vector<std::string> args;
};

// A program's entry point. Returning is ending with that status; DOS function
// 4Ch ends it from any depth.
using ProgramMain = std::function<int(Machine&, const ProgramContext&)>;

enum class DriveFault { None, WriteProtected, NotReady };

class Dos {
public:
    explicit Dos(Machine& machine);
    ~Dos();

    // Drive letter -> host folder. Paths never leave the folder.
    void mapDrive(char letter, const std::filesystem::path& folder);
    // Makes file operations on the drive fail, through the critical-error vector.
    void setDriveFault(char letter, DriveFault fault);

    // A program appears as C:\NAME.EXE (COMMAND.COM is the interpreter itself).
    void registerProgram(const std::string& name, ProgramMain main);

    // Runs one command line as the interpreter's /C does; returns the status
    // of what ran (a program's exit status, 0 for an internal command).
    int runCommand(std::string_view line);
    // The C:\> prompt, reading lines from the keyboard until EXIT.
    int runShell();

    uint8_t inDos() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pc
