// Drive letters mapped to host folders, with a current directory per drive.
// A DOS path is resolved against the host folder case-insensitively, and it
// never leads outside it: ".." above the root, an unmapped drive or a
// symbolic link that points elsewhere all read as a path that does not exist.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// One entry of a host folder as DOS sees it.
struct DirectoryEntry {
    std::string dosName;  // "QUIL.ANS"
    std::filesystem::path host;
    bool directory = false;
    uint32_t size = 0;
    std::filesystem::file_time_type modified{};
};

struct ResolvedPath {
    uint16_t error = 0;  // 0, or 3 (path not found) when no folder of the drive is meant
    int drive = 0;       // 0 = A:
    std::filesystem::path folder;  // host folder holding the last component
    std::string dosFolder;         // "SUB\DEEPER", no leading backslash ("" = root)
    std::string name;              // the last component in DOS form; "" = the folder itself
    bool validName = true;         // false: the last component can be no DOS name
    std::optional<DirectoryEntry> existing;  // the entry when it exists inside the drive

    bool exists() const { return existing.has_value(); }
    bool isDirectory() const { return existing && existing->directory; }
    // Where a new file of this name goes on the host: the existing entry, or
    // the DOS (upper-case) name in the folder.
    std::filesystem::path hostPathForCreate() const;
    std::string dosPath() const;  // "C:\SUB\DEEPER\NAME"
};

class DriveTable {
public:
    // Maps the drive to a folder, which must exist; throws std::invalid_argument otherwise.
    void map(char letter, const std::filesystem::path& folder);
    bool mapped(int drive) const;
    std::filesystem::path root(int drive) const;

    ResolvedPath resolve(std::string_view dosPath, int currentDrive) const;

    // "" for the root, else "SUB\DEEPER".
    const std::string& currentDirectory(int drive) const;
    // The path must name an existing directory; returns 0 or 3.
    uint16_t changeDirectory(const ResolvedPath& target);

    // The entries of a host folder on a drive that DOS can see, ordered by name
    // (a name the host holds in two letter cases shows once: the first in host order).
    std::vector<DirectoryEntry> list(int drive, const std::filesystem::path& folder) const;

private:
    std::optional<DirectoryEntry> lookup(int drive, const std::filesystem::path& folder,
                                         std::string_view dosName) const;
    // The entry as DOS sees it; empty for a name DOS cannot see or a link out of the drive.
    std::optional<DirectoryEntry> entryFor(int drive, const std::filesystem::directory_entry& item) const;

    std::array<std::optional<std::filesystem::path>, 26> roots_{};
    std::array<std::string, 26> current_{};
};

}  // namespace pc
