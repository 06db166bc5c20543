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

#include "platform/pc/calls/program_context.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/core/memory.h"

namespace pc {

enum class DriveFault { None, WriteProtected, NotReady };

class Dos final : public MachinePart {
public:
    // The program that runs command lines (runCommand, runShell); some layer
    // above DOS registers it, as a real DOS loads the COMSPEC it is given.
    static constexpr std::string_view kInterpreter = "COMMAND.COM";

    explicit Dos(Machine& machine);
    static Dos& of(Machine& machine) { return machine.part<Dos>(); }
    ~Dos();

    // Drive letter -> host folder. Paths never leave the folder.
    void mapDrive(char letter, const std::filesystem::path& folder);
    // Makes file operations on the drive fail, through the critical-error vector.
    void setDriveFault(char letter, DriveFault fault);

    // A program appears as C:\NAME.EXE (COMMAND.COM is the interpreter itself).
    // DOS gives it a block of `paragraphs` (PSP included) when it starts.
    void registerProgram(const std::string& name, ProgramMain main);
    void registerProgram(const std::string& name, ProgramMain main, uint16_t paragraphs);

    // Runs one command line as the interpreter's /C does; returns the status
    // of what ran (a program's exit status, 0 for an internal command that
    // worked, 1 for one that failed or for "Bad command or file name").
    int runCommand(std::string_view line);
    // The C:\> prompt, reading lines from the keyboard until EXIT.
    int runShell();
    // Starts a registered program directly (no interpreter) with a command
    // tail; returns its status, or -1 when there is no such program.
    int runProgram(std::string_view name, std::string_view tail = {});
    // The full path of the registered program a command word starts, searched
    // as the interpreter does (current folder, then C:\); empty if none.
    std::string findProgram(std::string_view word) const;

    uint8_t inDos() const;
    FarPtr inDosAddress() const;
    uint16_t currentPsp() const;
    // The full path of the current folder of the current drive ("C:\SUB").
    std::string currentFolder() const;

    // Expires when DOS goes away with its machine: an object that may outlive
    // the machine (a resident's state held by a hook) makes no call after that.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<const void> lifetime_ = std::make_shared<int>(0);
};

// A whole PC as the programs expect it: the machine core, the BIOS with its
// devices, and DOS (no command interpreter or program registered yet).
class PersonalComputer : public Machine {
public:
    explicit PersonalComputer(MachineSettings settings = {}, Host* host = nullptr);
};

}  // namespace pc
