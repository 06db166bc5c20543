// Loading and ending programs as DOS does: an environment block (the parent's
// strings, then a word 1 and the program's full path), a PSP that inherits
// the parent's handles, a memory block for the image, and on the way out the
// vectors 22h/23h/24h, the parent's PSP and DTA put back and the program's
// files and memory given back, unless it stays resident.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct DosKernel;
struct RegisteredProgram;

// An environment block owned by `owner`: the strings, an empty one, the
// word 1 and the program path. Empty when memory runs out.
std::optional<uint16_t> buildEnvironment(DosKernel& kernel, const std::vector<std::string>& strings,
                                         std::string_view programPath, uint16_t owner);

struct ExecResult {
    uint16_t error = 0;  // a DOS error code when the program could not be started
    uint8_t status = 0;
};

// Runs the program as a child of the current one and returns when it ended.
// environmentSource 0: a copy of the parent's environment.
ExecResult runProgram(DosKernel& kernel, const RegisteredProgram& program, std::string_view tail,
                      uint16_t environmentSource);

// The words of a command tail, as a C start-up code splits them.
std::vector<std::string> splitArguments(std::string_view tail);

}  // namespace pc
