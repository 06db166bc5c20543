/*
 * Helpers for tests that drive the built programs: whole-file reads and writes, the source and
 * build folders, scratch folders removed on destruction, and running a program through the shell
 * with its output captured. RunProgram works inside a given folder and removes the log files it
 * creates there.
 */
#include "tests/support/process_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quiltest {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

namespace {

// The environment may point elsewhere; the build's own folders are the default.
fs::path FromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : fallback;
}

}  // namespace

// Environment variables override the folders compiled into the build.
fs::path SourceDir() { return FromEnvironment("QUIL_SOURCE_DIR", QUIL_SOURCE_DIR_DEFAULT); }
fs::path BinaryDir() { return FromEnvironment("QUIL_BINARY_DIR", QUIL_BINARY_DIR_DEFAULT); }

ScratchFolder::ScratchFolder(const std::string& name) {
    // The process id and the counter make each folder's name unique, even for two folders with the
    // same name in one process; a leftover folder with that name is removed first.
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("quil_" + name + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // Errors are ignored so that the destructor never throws.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void ScratchFolder::AddSamplePicture() const {
    for (const char* name : {"QUILTON.SCR", "QUILTON.PAL"}) {
        fs::copy_file(SourceDir() / "sample" / name, path_ / name, fs::copy_options::overwrite_existing);
    }
}

ProcessResult RunProgram(const fs::path& folder, const std::string& program, const std::string& args,
                         const std::string& locale, const fs::path& input) {
    const fs::path executable = BinaryDir() / "programs" / program;
    // LC_ALL and LC_CTYPE are unset so that LANG alone chooses the locale. The input redirect runs
    // after the cd, so a relative input path is taken from folder, and args go in unquoted for the
    // shell to split.
    const std::string command = "cd '" + folder.string() + "' && env -u LC_ALL -u LC_CTYPE LANG=" + locale + " '" +
                                executable.string() + "' " + args + " <'" + input.string() + "' >.out.log 2>.err.log";
    const int raw = std::system(command.c_str());
    ProcessResult run;
    // A program that does not exit normally, for example one killed by a signal, gets status -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFile(folder / ".out.log");
    run.err = ReadFile(folder / ".err.log");
    // The logs are removed so that the folder holds only the program's own files.
    fs::remove(folder / ".out.log");
    fs::remove(folder / ".err.log");
    return run;
}

ProcessResult RunQuilpc(const fs::path& folder, const std::string& args, const std::string& locale) {
    return RunProgram(folder, "quilpc", args, locale);
}

}  // namespace quiltest
