// A host folder that no path below it can lead out of, whatever happens to
// the folder meanwhile. Every call takes a path relative to the folder in host
// names ("Sub/mixed.Txt", "" for the folder itself) and works on it in one
// step from a descriptor of the folder: each component is opened with
// openat() without following links, and a link is followed by hand (at most
// 40 of them) only while it stays inside. So a subfolder swapped for a link to
// somewhere else between a check and an open cannot take a call outside:
// there is no moment at which a path is checked and then used again.
// Failures come back as -1 / false with errno set, as the system calls do.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace pc {

class ConfinedFolder {
public:
    // The folder must exist; throws std::system_error otherwise.
    explicit ConfinedFolder(const std::filesystem::path& folder);
    ~ConfinedFolder();
    ConfinedFolder(const ConfinedFolder&) = delete;
    ConfinedFolder& operator=(const ConfinedFolder&) = delete;

    // The folder's own path, links worked out.
    const std::filesystem::path& path() const { return path_; }

    // A descriptor of the entry (open(2) flags; O_NOFOLLOW and O_CLOEXEC are
    // added). A link as the last component is followed when it stays inside.
    int open(std::string_view relative, int flags, mode_t mode = 0) const;
    // stat(2) of the entry, links inside followed.
    bool stat(std::string_view relative, struct stat& info) const;
    // Removes the entry itself (a link, not what it leads to); not a folder.
    bool unlink(std::string_view relative) const;
    // Sets the permission bits of the entry.
    bool chmod(std::string_view relative, mode_t mode) const;
    // Gives an entry a new name, never over an existing one (EEXIST then).
    bool rename(std::string_view from, std::string_view to) const;

    // Calls `each` with the name and information of every entry of a folder
    // below that `wanted` lets through (all when it is empty), a link
    // replaced by what it leads to; links that lead out (or nowhere) are left
    // out. False when the folder cannot be read.
    using NameFilter = std::function<bool(std::string_view name)>;
    using EntryVisitor = std::function<void(std::string_view name, const struct stat& info)>;
    bool list(std::string_view relative, const NameFilter& wanted, const EntryVisitor& each) const;

private:
    // The folder holding an entry, opened, and the entry's name in it.
    struct Parent {
        int fd = -1;
        std::string name;
        Parent() = default;
        Parent(Parent&& other) noexcept : fd(std::exchange(other.fd, -1)), name(std::move(other.name)) {}
        Parent(const Parent&) = delete;
        Parent& operator=(const Parent&) = delete;
        Parent& operator=(Parent&&) = delete;
        ~Parent();
    };
    Parent parentOf(std::string_view relative) const;
    int walk(std::string_view relative, int flags, mode_t mode, int linksLeft) const;

    std::filesystem::path path_;
    int descriptor_ = -1;
};

// "Sub" + "mixed.Txt" -> "Sub/mixed.Txt"; "" + "X" -> "X".
std::string joinHostPath(std::string_view folder, std::string_view name);

}  // namespace pc
