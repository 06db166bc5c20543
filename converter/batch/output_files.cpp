/*
 * Writes one input's outputs so that either all of them change or none does. addFile and
 * addStandardOutput only record a destination and a view of the bytes. write() then works in three
 * passes over the recorded outputs: prepare each file, write the bytes to every direct stream,
 * then rename each temporary file over its target. Any failure removes every temporary still
 * recorded. The destructor does the same for leftovers and closes any descriptor that prepare
 * opened itself.
 */
#include "converter/batch/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>

namespace quilton::batch {

namespace {

namespace fs = std::filesystem;
using common::Result;

// Links followed before the path is taken as a loop.
constexpr int kMostLinks = 40;

// Reads errno at the moment of the call, so callers take it before anything else (close, unlink)
// can change errno.
std::string systemError() { return std::strerror(errno); }

// A single write() may write only part of the bytes, so the call is repeated on the rest; EINTR is
// retried. Zero bytes written or any other error gives false, with errno left for systemError.
// Empty input returns true without any system call.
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
    // Example: a umask of 022 gives 0666 & ~022 = 0644.
    static const mode_t mode = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mode_t(0666 & ~mask);
    }();
    return mode;
}

// A replaced file keeps its permissions.
mode_t modeFor(const fs::path& path) {
    struct stat status {};
    // Keeps all permission bits of an existing regular file, setuid, setgid and sticky included. A
    // path that is missing or not a regular file gets the mode for a new file.
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) return mode_t(status.st_mode & 07777);
    return newFileMode();
}

// The descriptor a name of this process's own streams stands for
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N): written to as it is, so that a
// redirection keeps its meaning (appending, a pipe) instead of being reopened.
std::optional<int> ownStream(const fs::path& path) {
    // Normalising first lets "/dev/./stdout" or "/dev//fd/3" match too. For the fd folders,
    // from_chars must consume every character up to the end, so "/dev/fd/3x" is not taken as a
    // descriptor.
    const std::string name = path.lexically_normal().string();
    if (name == "/dev/stdout") return STDOUT_FILENO;
    if (name == "/dev/stderr") return STDERR_FILENO;
    for (std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
        if (name.rfind(folder, 0) != 0) continue;
        int descriptor = -1;
        const char* digits = name.data() + folder.size();
        const auto [end, problem] = std::from_chars(digits, name.data() + name.size(), descriptor);
        if (problem == std::errc() && end == name.data() + name.size()) return descriptor;
    }
    return std::nullopt;
}

// The path with its links followed to what they point at; a link that
// points nowhere yet gives where its target would be.
Result<fs::path> followLinks(fs::path path) {
    // A path whose status cannot be read is not a link, so a missing path is returned as it is;
    // this is also where a dangling link ends. A relative link target is resolved against the
    // folder of the link, not against the working directory.
    for (int hops = 0; hops < kMostLinks; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
        const fs::path target = fs::read_symlink(path, error);
        if (error) return common::outputFailure("cannot follow the link " + path.string() + ": " + error.message());
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return common::outputFailure(path.string() + ": too many links in a row");
}

}  // namespace

// Temporaries go first, so an OutputSet dropped after a failed or partial write() leaves no hidden
// files. Only descriptors that prepare opened are closed; standard output and the process's own
// streams stay open.
OutputSet::~OutputSet() {
    removeTemporaries();
    for (Output& output : outputs_)
        if (output.ownsStream) ::close(output.stream);
}

// stream stays -1, which marks the output as one that prepare must handle.
void OutputSet::addFile(const fs::path& path, std::string_view bytes) {
    Output output;
    output.path = path;
    output.bytes = bytes;
    outputs_.push_back(output);
}

// Having a stream already, this output is skipped by prepare and written in the second pass of
// write(). ownsStream stays false, so the destructor never closes standard output.
void OutputSet::addStandardOutput(std::string_view bytes) {
    Output output;
    output.bytes = bytes;
    output.stream = STDOUT_FILENO;
    outputs_.push_back(output);
}

Result<void> OutputSet::prepare(Output& output) {
    // A name of one of the process's own streams is written to directly. It gets no temporary and
    // no target, and the descriptor is not owned.
    if (const std::optional<int> stream = ownStream(output.path)) {
        output.stream = *stream;
        return {};
    }
    Result<fs::path> target = followLinks(output.path);
    if (!target) return target.error();
    output.target = *target;
    struct stat status {};
    // A target that does not exist falls through to the temporary-file branch, like a regular
    // file.
    const bool exists = ::stat(output.target.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode))
        return common::outputFailure("cannot write " + output.path.string() + ": it is a folder");
    if (exists && !S_ISREG(status.st_mode)) {
        // A FIFO, a device or a terminal: written to, never replaced.
        output.stream = ::open(output.target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (output.stream < 0)
            return common::outputFailure("cannot write " + output.path.string() + ": " + systemError());
        output.ownsStream = true;
        return {};
    }
    // The temporary sits in the target's own folder so that the later rename stays on one
    // filesystem. It is hidden by a leading dot. Example: "out/a.ans" gives "out/.a.ans.XXXXXX",
    // and mkstemp fills in the X's.
    const fs::path folder = output.target.has_parent_path() ? output.target.parent_path() : ".";
    std::string pattern = (folder / ("." + output.target.filename().string() + ".XXXXXX")).string();
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) return common::outputFailure("cannot write in " + folder.string() + ": " + systemError());
    // Recorded before anything is written, so that every failure below still has the file removed
    // by removeTemporaries.
    output.temporary = pattern;
    ::fchmod(descriptor, modeFor(output.target));
    const bool written = writeAll(descriptor, output.bytes);
    // The write error is captured before close, which may overwrite errno.
    const std::string writeError = written ? "" : systemError();
    const bool closed = ::close(descriptor) == 0;
    // A failing close is reported as well, since a write error can show up only when the file is
    // closed.
    if (!written || !closed) {
        return common::outputFailure("cannot write " + output.path.string() + ": " +
                                     (written ? systemError() : writeError));
    }
    return {};
}

// The bytes for the direct streams go out only after every temporary is whole, and before any
// rename. A failure there leaves every file target untouched, though bytes already sent to a
// stream stay sent.
Result<void> OutputSet::write() {
    for (Output& output : outputs_) {
        if (output.stream >= 0) continue;  // standard output
        if (Result<void> prepared = prepare(output); !prepared) {
            removeTemporaries();
            return prepared;
        }
    }
    for (const Output& output : outputs_) {
        if (output.stream < 0 || writeAll(output.stream, output.bytes)) continue;
        const std::string error = systemError();
        removeTemporaries();
        const std::string name = output.path.empty() ? "standard output" : output.path.string();
        return common::outputFailure("cannot write to " + name + ": " + error);
    }
    // The temporary name is cleared after a successful rename, so that a later removeTemporaries
    // never unlinks a name that is now gone or reused.
    for (Output& output : outputs_) {
        if (output.temporary.empty()) continue;
        if (::rename(output.temporary.c_str(), output.target.c_str()) != 0) {
            const std::string error = systemError();
            removeTemporaries();
            return common::outputFailure("cannot write " + output.path.string() + ": " + error);
        }
        output.temporary.clear();
    }
    return {};
}

// Unlinks each pending temporary and forgets it, so calling this again (as write failures and the
// destructor both do) has nothing left to remove.
void OutputSet::removeTemporaries() {
    for (Output& output : outputs_) {
        if (!output.temporary.empty()) ::unlink(output.temporary.c_str());
        output.temporary.clear();
    }
}

}  // namespace quilton::batch
