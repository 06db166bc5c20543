// What DOS hands a program it starts, and the shape of a program's entry
// point on this machine: the programs are native code, registered with DOS
// under their path and started through EXEC like any other.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pc {

class Machine;

// What a loaded program knows about itself.
struct ProgramContext {
    uint16_t psp = 0;               // segment of its program segment prefix
    uint16_t codeSegment = 0;       // its own load image (PSP + 10h): handlers and data may be placed here
    std::string path;               // full DOS path, as DOS records it in the environment (C:\QUILTON.EXE)
    std::string commandTail;        // the command tail, as at PSP:0081h (with its leading space)
    std::vector<std::string> args;  // the words of the tail (argv[1] on), not the program name
};

// A program's entry point. Returning is ending with that status; DOS function
// 4Ch ends it from any depth.
using ProgramMain = std::function<int(Machine&, const ProgramContext&)>;

}  // namespace pc
