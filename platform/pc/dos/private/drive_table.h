// Drive letters mapped to host folders, with a current directory per drive.
// A DOS path is resolved against the host folder case-insensitively, and it
// never leads outside it: ".." above the root, an unmapped drive or a
// symbolic link that points elsewhere all read as a path that does not exist.
// Host paths are kept relative to the drive's folder and used only through
// its ConfinedFolder, so a folder changed between a lookup and its use
// cannot take the use outside either.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/dos/private/confined_folder.h"
#include "platform/pc/dos/private/drive_names.h"

namespace pc {

// One entry of a host folder as DOS sees it.
struct DirectoryEntry {
    std::string dosName;  // "QUIL.ANS"
    std::string host;     // relative to the drive's folder, host names: "Sub/mixed.Txt"
    bool directory = false;
    uint32_t size = 0;
    std::time_t modified = 0;
};

struct ResolvedPath {
    uint16_t error = 0;                          // 0, or 3 (path not found) when no folder of the drive is meant
    int drive = 0;                               // 0 = A:
    std::shared_ptr<const ConfinedFolder> root;  // the drive's folder
    std::string folder;                          // host folder holding the last component, relative to root
    std::string dosFolder;                       // "SUB\DEEPER", no leading backslash ("" = root)
    std::string name;                            // the last component in DOS form; "" = the folder itself
    bool validName = true;                       // false: the last component can be no DOS name
    std::optional<DosDevice> device;             // the name is a device's, in any folder: never a host file
    std::optional<DirectoryEntry> existing;      // the entry when it exists inside the drive

    bool exists() const { return existing.has_value(); }
    bool isDirectory() const { return existing && existing->directory; }
    // Where a new file of this name goes, relative to root: the existing
    // entry, or the DOS (upper-case) name in the folder.
    std::string hostPathForCreate() const;
    std::string dosPath() const;  // "C:\SUB\DEEPER\NAME"
};

class DriveTable {
public:
    // The longest current directory DOS keeps, without "C:\".
    static constexpr size_t kMaxCurrentDirectory = 63;

    // Maps the drive to a folder, which must exist; throws std::invalid_argument otherwise.
    void map(char letter, const std::filesystem::path& folder);
    bool mapped(int drive) const;
    // The drive's folder; null when the drive is not mapped.
    std::shared_ptr<const ConfinedFolder> confined(int drive) const;

    ResolvedPath resolve(std::string_view dosPath, int currentDrive) const;

    // "" for the root, else "SUB\DEEPER".
    const std::string& currentDirectory(int drive) const;
    // The path must name an existing directory, and the new current
    // directory fit in what DOS keeps; returns 0 or 3.
    uint16_t changeDirectory(const ResolvedPath& target);

    // The entries of a host folder on a drive (relative to its folder) that
    // DOS can see, ordered by name (a name the host holds in two letter cases
    // shows once: the first in host order).
    std::vector<DirectoryEntry> list(int drive, std::string_view folder) const;

private:
    std::optional<DirectoryEntry> lookup(int drive, std::string_view folder, std::string_view dosName) const;

    std::array<std::shared_ptr<const ConfinedFolder>, 26> roots_{};
    std::array<std::string, 26> current_{};
};

}  // namespace pc
