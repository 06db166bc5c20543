// Redirection of a command's standard input and output, as the command line
// asks: "< FILE" reads standard input from FILE, "> FILE" writes standard
// output to FILE (made anew), ">> FILE" adds to its end (made when missing).
// They may stand anywhere in the line; the last of a kind counts. While the
// command runs, handles 0 and 1 of the interpreter, which the command's
// program inherits, are the files (functions 45h and 46h); afterwards they
// are the interpreter's own again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/core/memory.h"

namespace pc {

class Machine;

struct Redirection {
    std::string input;   // empty: none
    std::string output;  // empty: none
    bool append = false;
};

struct RedirectedLine {
    std::string command;  // the line without its redirections
    Redirection redirection;
    bool valid = true;  // false: a < or > without a file name
};

RedirectedLine splitRedirections(std::string_view line);

class StandardHandles {
public:
    // `path`: where the interpreter puts a file name for DOS.
    StandardHandles(Machine& machine, FarPtr path) : machine_(machine), path_(path) {}

    // Opens the files and makes them the standard handles; when one cannot be
    // opened, nothing stays redirected and the message to show comes back.
    std::optional<std::string_view> redirect(const Redirection& redirection);
    // The interpreter's own handles again.
    void restore();

private:
    std::optional<uint16_t> openOutput(const Redirection& redirection);
    // False when no handle is free to keep what the standard handle was.
    bool take(uint16_t standard, uint16_t file);

    struct Saved {
        uint16_t standard;  // 0 or 1
        uint16_t copy;      // a duplicate of what it was
    };
    Machine& machine_;
    FarPtr path_;
    std::vector<Saved> saved_;
};

}  // namespace pc
