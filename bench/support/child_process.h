// Timing a program as its own process, as people start it: wall time from
// fork to exit and the child's peak resident size.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace benchsupport {

struct ChildRun {
    bool succeeded = false;  // exited with status 0
    double seconds = 0;
    long peakKilobytes = 0;
};

// Runs `program` with `args` in `folder`, its output streams sent nowhere.
ChildRun RunChild(const std::filesystem::path& folder, const std::string& program,
                  const std::vector<std::string>& args);

}  // namespace benchsupport
