// Running the built executables from tests: a scratch folder per test and
// a program run as a child process with its exit status and both output streams.
#pragma once

#include <filesystem>
#include <string>

namespace quiltest {

namespace fs = std::filesystem;

struct ProcessResult {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& file);
void WriteFile(const fs::path& file, const std::string& bytes);

// The source tree and the build tree, as the test harness passes them.
fs::path SourceDir();
fs::path BinaryDir();

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    // Copies the bundled sample picture (QUILTON.SCR and QUILTON.PAL) in.
    void AddSamplePicture() const;

private:
    fs::path path_;
};

// Runs the built program (quilpc, quilconv, ...) with ARGS in the folder
// (args already quoted for the shell), with `input` (default: nothing) on
// standard input and the given locale.
ProcessResult RunProgram(const fs::path& folder, const std::string& program, const std::string& args,
                         const std::string& locale = "C.UTF-8", const fs::path& input = "/dev/null");
ProcessResult RunQuilpc(const fs::path& folder, const std::string& args, const std::string& locale = "C.UTF-8");

}  // namespace quiltest
