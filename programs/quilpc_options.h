// The command line of quilpc:
//   quilpc [--headless] [--script FILE] [--drive DIR] [COMMAND LINE]
// Options come first; the first other word starts the command line that the
// virtual PC runs (the rest of the words joined by blanks).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"

namespace programs {

struct QuilpcOptions {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::optional<std::filesystem::path> script;
    std::filesystem::path drive;  // absolute
    std::string commandLine;      // empty: the C:\> prompt
};

// The options, or a usage failure that says what is wrong with them.
// `currentFolder` is the default drive.
common::Result<QuilpcOptions> parseQuilpcOptions(const std::vector<std::string>& args,
                                                 const std::filesystem::path& currentFolder);

}  // namespace programs
