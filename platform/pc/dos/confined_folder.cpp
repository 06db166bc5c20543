/*
 * Opens host files and folders by a path relative to one confined folder, resolving the path one
 * component at a time with openat so that nothing above that folder is reached. walk keeps a stack
 * of folder descriptors: ".." pops one, a symbolic link is read by hand and its target's
 * components are put in front of those still pending, and an absolute link is accepted only when
 * it begins with the folder's canonical path. stat, unlink, rename, chmod and list resolve their
 * paths through open or parentOf, so they share that walk. Failures return -1 or false with errno
 * set.
 */
#include "platform/pc/dos/private/confined_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string>
#include <system_error>
#include <vector>

namespace pc {

namespace fs = std::filesystem;

namespace {

// Each link followed costs one; with 40, the 41st link on one path fails with ELOOP.
constexpr int kMaxLinks = 40;  // as the kernel allows on one path

// The components of a relative host path; empty ones and "." drop out.
std::deque<std::string> components(std::string_view text) {
    // The loop runs to i == size so the last part counts without a trailing slash: "a//./b/" gives
    // {"a", "b"}, while ".." is kept for the walk to resolve.
    std::deque<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '/') {
            const std::string_view part = text.substr(start, i - start);
            if (!part.empty() && part != ".") parts.emplace_back(part);
            start = i + 1;
        }
    }
    return parts;
}

// readlinkat adds no terminator, so the returned length sets the string; a target that fills the
// whole buffer may be cut short and counts as a failure.
bool readLink(int folder, const std::string& name, std::string& target) {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlinkat(folder, name.c_str(), buffer, sizeof buffer);
    if (length < 0 || size_t(length) >= sizeof buffer) return false;
    target.assign(buffer, size_t(length));
    return true;
}

// The folders opened on the way down; the first is the confined folder
// itself, which the walk does not own.
class FolderStack {
public:
    // The root descriptor is never closed here, because pop refuses to go below one entry; the
    // destructor closes every folder opened on the way, whichever way walk returns.
    explicit FolderStack(int root) : fds_{root} {}
    ~FolderStack() { toRoot(); }
    FolderStack(const FolderStack&) = delete;
    FolderStack& operator=(const FolderStack&) = delete;

    int top() const { return fds_.back(); }
    void push(int fd) { fds_.push_back(fd); }
    bool pop() {  // false at the root: ".." would climb out
        if (fds_.size() == 1) return false;
        ::close(fds_.back());
        fds_.pop_back();
        return true;
    }
    void toRoot() {
        while (pop()) {}
    }

private:
    std::vector<int> fds_;
};

// Sets errno and returns -1, so callers can end with "return fail(E)".
int fail(int error) {
    errno = error;
    return -1;
}

}  // namespace

// canonical resolves links in the folder's own path, so path_ is the text absolute link targets
// are compared with; the O_PATH descriptor serves only as the anchor for openat.
ConfinedFolder::ConfinedFolder(const fs::path& folder) : path_(fs::canonical(folder)) {
    descriptor_ = ::open(path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0) throw std::system_error(errno, std::generic_category(), path_.string());
}

ConfinedFolder::~ConfinedFolder() { ::close(descriptor_); }

int ConfinedFolder::open(std::string_view relative, int flags, mode_t mode) const {
    return walk(relative, flags, mode, kMaxLinks);
}

// An empty path, or one that ends on a folder already reached, falls through to the final openat
// of ".", which opens that folder with the caller's flags.
int ConfinedFolder::walk(std::string_view relative, int flags, mode_t mode, int linksLeft) const {
    std::deque<std::string> pending = components(relative);
    FolderStack folders(descriptor_);
    const std::string rootText = path_.string();
    while (!pending.empty()) {
        const std::string name = std::move(pending.front());
        pending.pop_front();
        // ".." at the root reports EXDEV instead of climbing out.
        if (name == "..") {
            if (!folders.pop()) return fail(EXDEV);
            continue;
        }
        // Only the final component gets the caller's flags and mode; folders on the way are opened
        // O_PATH and O_DIRECTORY only.
        const bool last = pending.empty();
        // Never through a link: a link is read and followed below, by hand.
        const int openFlags = last ? (flags | O_NOFOLLOW | O_CLOEXEC) : (O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int fd = ::openat(folders.top(), name.c_str(), openFlags, last ? mode : 0);
        int error = errno;
        // ENOTDIR can also mean a plain file in the middle of the path; readLink then fails and
        // the open's own error is reported.
        bool maybeLink = fd < 0 && (error == ELOOP || error == ENOTDIR);
        // This applies to every folder on the way and to a final component opened with O_PATH, as
        // stat does; a link found this way joins the link case, reporting ENOENT if it cannot be
        // read.
        if (fd >= 0 && (openFlags & O_PATH) != 0) {
            struct stat info {};
            if (::fstat(fd, &info) == 0 && S_ISLNK(info.st_mode)) {  // O_PATH opens the link itself
                ::close(fd);
                fd = -1;
                error = ENOENT;
                maybeLink = true;
            }
        }
        if (fd >= 0) {
            // The final descriptor goes to the caller, who must close it; it is never pushed, so
            // the stack does not close it.
            if (last) return fd;
            folders.push(fd);
            continue;
        }
        std::string target;
        // A failed readLink reports the open's error, not readlink's.
        if (!maybeLink || !readLink(folders.top(), name, target)) return fail(error);
        if (--linksLeft < 0) return fail(ELOOP);
        std::string_view rest = target;
        // With the folder at /srv/c, "/srv/c/games/x" continues from the root with "games", "x",
        // while "/srv/cd/x" fails because the character after the prefix is not '/'.
        if (!target.empty() && target[0] == '/') {
            // An absolute link leads inside only through the folder's own path.
            if (target.compare(0, rootText.size(), rootText) != 0 ||
                (target.size() > rootText.size() && target[rootText.size()] != '/')) {
                return fail(EXDEV);
            }
            rest.remove_prefix(rootText.size());
            folders.toRoot();
        }
        auto expanded = components(rest);
        // The target's parts replace the link's name and resolve from the folder holding the link:
        // "a/ln/b" with ln -> "../d" goes on as "..", "d", "b" from "a".
        pending.insert(pending.begin(), expanded.begin(), expanded.end());
    }
    // The path ends at a folder already reached (the root, "..", a link to a folder).
    const int fd = ::openat(folders.top(), ".", flags | O_CLOEXEC, mode);
    return fd;
}

// Goes through walk, which follows a final link, so the information is the target's; errno from
// fstat survives the close.
bool ConfinedFolder::stat(std::string_view relative, struct stat& info) const {
    const int fd = open(relative, O_PATH);
    if (fd < 0) return false;
    const bool ok = ::fstat(fd, &info) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

// "a/b/c" gives folder "a/b" and name "c"; "c" alone gives the confined folder itself. The last
// name is not walked, so a link there is acted on as the link itself.
ConfinedFolder::Parent ConfinedFolder::parentOf(std::string_view relative) const {
    const size_t slash = relative.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view{} : relative.substr(0, slash);
    Parent parent;
    parent.name = std::string(slash == std::string_view::npos ? relative : relative.substr(slash + 1));
    if (parent.name.empty() || parent.name == "." || parent.name == "..") {
        errno = EINVAL;
        return parent;
    }
    parent.fd = open(folder, O_PATH | O_DIRECTORY);
    return parent;
}

// Keeps errno from the failed operation intact across the close.
ConfinedFolder::Parent::~Parent() {
    if (fd >= 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
}

bool ConfinedFolder::unlink(std::string_view relative) const {
    const Parent parent = parentOf(relative);
    return parent.fd >= 0 && ::unlinkat(parent.fd, parent.name.c_str(), 0) == 0;
}

// RENAME_NOREPLACE refuses an existing target in one step; EINVAL or ENOSYS mean the flag is
// unsupported, and the code falls back to looking first.
bool ConfinedFolder::rename(std::string_view from, std::string_view to) const {
    const Parent source = parentOf(from);
    if (source.fd < 0) return false;
    const Parent target = parentOf(to);
    if (target.fd < 0) return false;
#ifndef __EMSCRIPTEN__  // the browser's C library has no renameat2
    if (::renameat2(source.fd, source.name.c_str(), target.fd, target.name.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A file system without RENAME_NOREPLACE: look first, then rename.
    struct stat info {};
    // fail returns -1, so this returns false with errno set to EEXIST.
    if (::fstatat(target.fd, target.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return fail(EEXIST) == 0;
    return ::renameat(source.fd, source.name.c_str(), target.fd, target.name.c_str()) == 0;
}

bool ConfinedFolder::chmod(std::string_view relative, mode_t mode) const {
    const int fd = open(relative, O_PATH);
    if (fd < 0) return false;
    // An O_PATH descriptor cannot be changed directly; its /proc name can,
    // and that name is the entry already found, not a path looked up again.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    bool ok = ::fchmodat(AT_FDCWD, self.c_str(), mode, 0) == 0;
    int error = errno;
    // ENOENT from the /proc name means no /proc, so the entry is opened again for reading to get a
    // descriptor fchmod accepts.
    if (!ok && error == ENOENT) {  // no /proc: open the entry for reading instead
        const int readable = open(relative, O_RDONLY);
        ok = readable >= 0 && ::fchmod(readable, mode) == 0;
        error = errno;
        if (readable >= 0) ::close(readable);
    }
    ::close(fd);
    errno = error;
    return ok;
}

// "." and ".." are skipped and the name filter runs before any stat; entries whose stat fails are
// left out, and a link is described by its target, resolved through the confined walk, so a link
// leading outside is left out. fdopendir's descriptor is closed by closedir.
bool ConfinedFolder::list(std::string_view relative, const NameFilter& wanted, const EntryVisitor& each) const {
    const int fd = open(relative, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    DIR* folder = ::fdopendir(fd);
    if (folder == nullptr) {
        ::close(fd);
        return false;
    }
    while (const dirent* item = ::readdir(folder)) {
        const std::string_view name = item->d_name;
        if (name == "." || name == "..") continue;
        if (wanted && !wanted(name)) continue;
        struct stat info {};
        if (::fstatat(fd, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISLNK(info.st_mode) && !stat(joinHostPath(relative, name), info)) continue;
        each(name, info);
    }
    ::closedir(folder);
    return true;
}

// "a" and "x" give "a/x"; an empty folder gives just "x".
std::string joinHostPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && !name.empty()) out += '/';
    out += name;
    return out;
}

}  // namespace pc
