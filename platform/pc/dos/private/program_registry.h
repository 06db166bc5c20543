// The programs the virtual PC can run, by their full DOS path: a program
// registered as QUILTON is C:\QUILTON.EXE. The command interpreter searches it
// as DOS would search a disk: the current directory, then the root of C:
// (the PATH), trying .COM and .EXE when the name has no extension.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/dos/dos.h"

namespace pc {

struct RegisteredProgram {
    std::string path;  // "C:\QUILTON.EXE"
    ProgramMain main;
    uint16_t paragraphs = 0;  // the memory block DOS gives it: PSP and image
};

class ProgramRegistry {
public:
    static constexpr uint16_t kDefaultParagraphs = 0x1000;  // 64 KiB

    // "QUILTON" -> "C:\QUILTON.EXE"; "COMMAND.COM" -> "C:\COMMAND.COM".
    static std::string fullPath(std::string_view name);

    void add(std::string_view name, ProgramMain main, uint16_t paragraphs);
    const RegisteredProgram* find(std::string_view fullPath) const;
    // A command word as typed ("quilton", "QUILTON.EXE", "C:\QUILTON") to the
    // program it starts; currentFolder is "C:\" or "C:\SUB".
    const RegisteredProgram* search(std::string_view word, std::string_view currentFolder) const;

private:
    std::vector<RegisteredProgram> programs_;
};

}  // namespace pc
