#include "converter/batch/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace quilton::batch {

namespace {

std::string systemError() { return std::strerror(errno); }

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

// What a new file gets: rw for all less the umask, read once (reading it means setting it).
mode_t newFileMode() {
    static const mode_t mode = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mode_t(0666 & ~mask);
    }();
    return mode;
}

// A replaced file keeps its permissions.
mode_t modeFor(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) return mode_t(status.st_mode & 07777);
    return newFileMode();
}

}  // namespace

common::Result<void> replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::string name = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    std::vector<char> pattern(name.begin(), name.end());
    pattern.push_back('\0');
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) return common::outputFailure("cannot write in " + folder.string() + ": " + systemError());
    const std::string temporary(pattern.data());
    ::fchmod(descriptor, modeFor(path));
    const bool written = writeAll(descriptor, bytes);
    const std::string writeError = written ? "" : systemError();
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        return common::outputFailure("cannot write " + path.string() + ": " + (written ? systemError() : writeError));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string error = systemError();
        ::unlink(temporary.c_str());
        return common::outputFailure("cannot write " + path.string() + ": " + error);
    }
    return {};
}

common::Result<void> writeStandardOutput(std::string_view bytes) {
    if (!writeAll(STDOUT_FILENO, bytes))
        return common::outputFailure("cannot write to standard output: " + systemError());
    return {};
}

}  // namespace quilton::batch
