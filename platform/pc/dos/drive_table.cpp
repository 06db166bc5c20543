/*
 * Keeps up to 26 drive roots, each a confined host folder, along with a current DOS directory for
 * each drive, and resolves DOS paths against them. resolve picks the drive and makes the path
 * absolute from the current directory. It folds "." and "..", converts each component to an 8.3
 * name, and walks the folders with lookup to reach host names. list returns a sorted folder
 * listing with one entry per DOS name. changeDirectory stores a resolved folder as the drive's new
 * current directory.
 */
#include "platform/pc/dos/private/drive_table.h"

#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "platform/pc/calls/dos_error.h"
#include "platform/pc/calls/dos_text.h"
#include "platform/pc/dos/private/drive_names.h"

namespace pc {

namespace fs = std::filesystem;

namespace {

// Empty parts are dropped, so "\A//B\" gives "A" and "B" and a leading separator leaves no trace.
std::vector<std::string_view> splitPath(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\\' || text[i] == '/') {
            if (i > start) parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Joins only the first count parts, which lets resolve leave out the final name.
std::string join(const std::vector<std::string>& parts, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) out += '\\';
        out += parts[i];
    }
    return out;
}

// The entry as DOS sees it; empty for anything but a file or a folder.
std::optional<DirectoryEntry> entryFor(std::string dosName, std::string host, const struct stat& info) {
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return std::nullopt;
    DirectoryEntry entry;
    entry.dosName = std::move(dosName);
    entry.host = std::move(host);
    entry.directory = S_ISDIR(info.st_mode);
    // Folders keep the default size, and a file of 4 GiB or more reports 0xFFFFFFFF.
    if (!entry.directory) entry.size = uint32_t(std::min<uint64_t>(uint64_t(info.st_size), 0xFFFFFFFF));
    entry.modified = info.st_mtime;
    return entry;
}

}  // namespace

std::string ResolvedPath::hostPathForCreate() const {
    if (existing) return existing->host;
    // With no existing entry, the path is the resolved host folder joined with the resolved name.
    return joinHostPath(folder, name);
}

std::string ResolvedPath::dosPath() const {
    // Gives "C:\SUB\FILE.TXT", or just "C:\" when both the folder and the name are empty.
    std::string out{char('A' + drive), ':', '\\'};
    out += dosFolder;
    if (!name.empty()) {
        if (!dosFolder.empty()) out += '\\';
        out += name;
    }
    return out;
}

void DriveTable::map(char letter, const fs::path& folder) {
    const int drive = driveIndex(letter);
    if (drive < 0) throw std::invalid_argument("no such drive letter");
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        throw std::invalid_argument("cannot map drive " + std::string(1, asciiUpper(letter)) + ": to " +
                                    folder.string() + ": not a folder");
    }
    // ConfinedFolder construction may throw system_error, which is rethrown as invalid_argument so
    // that map reports one exception type.
    try {
        roots_[size_t(drive)] = std::make_shared<const ConfinedFolder>(folder);
    } catch (const std::system_error& failure) {
        throw std::invalid_argument("cannot map drive " + std::string(1, asciiUpper(letter)) + ": to " +
                                    folder.string() + ": " + failure.code().message());
    }
    // Remapping resets the drive's current directory to its root, since the old directory may not
    // exist in the new folder.
    current_[size_t(drive)].clear();
}

bool DriveTable::mapped(int drive) const { return drive >= 0 && drive < 26 && roots_[size_t(drive)] != nullptr; }

std::shared_ptr<const ConfinedFolder> DriveTable::confined(int drive) const {
    return mapped(drive) ? roots_[size_t(drive)] : nullptr;
}

const std::string& DriveTable::currentDirectory(int drive) const {
    // Out-of-range drives get a static empty string, so the returned reference stays valid.
    static const std::string kNone;
    return (drive >= 0 && drive < 26) ? current_[size_t(drive)] : kNone;
}

std::vector<DirectoryEntry> DriveTable::list(int drive, std::string_view folder) const {
    if (!mapped(drive)) return {};
    std::vector<std::pair<std::string, DirectoryEntry>> found;
    roots_[size_t(drive)]->list(folder, {}, [&](std::string_view hostName, const struct stat& info) {
        const auto dosName = dos_names::fromHostName(hostName);
        if (!dosName) return;
        if (auto entry = entryFor(*dosName, joinHostPath(folder, hostName), info)) {
            found.emplace_back(std::string(hostName), std::move(*entry));
        }
    });
    // By DOS name; of two host names that differ in letter case only, the first in host order shows.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.second.dosName != b.second.dosName) return a.second.dosName < b.second.dosName;
        return a.first < b.first;
    });
    std::vector<DirectoryEntry> entries;
    for (auto& [hostName, entry] : found) {
        // Keeps the first of each run of equal DOS names, and the sort makes equal names adjacent.
        if (entries.empty() || entries.back().dosName != entry.dosName) entries.push_back(std::move(entry));
    }
    return entries;
}

// Returns the entry for the smallest host name that maps to dosName, the same one list keeps. The
// drive must be mapped, because roots_ is indexed here without a check.
std::optional<DirectoryEntry> DriveTable::lookup(int drive, std::string_view folder, std::string_view dosName) const {
    // Only names that can match are looked at closely: a folder may hold many files.
    std::optional<DirectoryEntry> best;
    std::string bestHostName;
    // Also rejects any name no smaller than the current best, so a larger host name cannot replace
    // a smaller one.
    const auto candidate = [&](std::string_view hostName) {
        return dos_names::fromHostName(hostName) == dosName && (!best || hostName < bestHostName);
    };
    roots_[size_t(drive)]->list(folder, candidate, [&](std::string_view hostName, const struct stat& info) {
        if (best && !(hostName < bestHostName)) return;
        // A matching name that is neither a regular file nor a folder is passed over and cannot
        // become best.
        if (auto entry = entryFor(std::string(dosName), joinHostPath(folder, hostName), info)) {
            best = std::move(entry);
            bestHostName = hostName;
        }
    });
    return best;
}

ResolvedPath DriveTable::resolve(std::string_view dosPath, int currentDrive) const {
    ResolvedPath result;
    result.drive = currentDrive;
    // A drive prefix overrides the current drive. An invalid letter gives an index that mapped
    // then rejects.
    if (dosPath.size() >= 2 && dosPath[1] == ':') {
        result.drive = driveIndex(dosPath[0]);
        dosPath.remove_prefix(2);
    }
    if (!mapped(result.drive)) {
        result.error = dos_error::kPathNotFound;
        return result;
    }

    // The components, made absolute and with "." and ".." worked out.
    std::vector<std::string> components;
    // A path that starts with either slash begins at the root. Otherwise the current directory's
    // parts come first: with current "SUB" and path "..\X.TXT", the components end as just
    // "X.TXT".
    const bool absolute = !dosPath.empty() && (dosPath[0] == '\\' || dosPath[0] == '/');
    if (!absolute) {
        for (auto part : splitPath(current_[size_t(result.drive)])) components.emplace_back(part);
    }
    bool lastValid = true;
    const auto parts = splitPath(dosPath);
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        if (parts[i] == ".") continue;
        if (parts[i] == "..") {
            // ".." at the root is an error; resolution does not stay at the root.
            if (components.empty()) {
                result.error = dos_error::kPathNotFound;  // above the root of the drive
                return result;
            }
            components.pop_back();
            continue;
        }
        auto name = dos_names::fromComponent(parts[i]);
        if (!name) {
            // An invalid name is kept raw only in the last position, with validName set to false.
            // In a folder position it makes the path not found.
            if (!last) {
                result.error = dos_error::kPathNotFound;
                return result;
            }
            lastValid = false;
            name = std::string(parts[i]);
        }
        components.push_back(*name);
    }

    result.root = roots_[size_t(result.drive)];
    // Every component but the last is a folder that must exist; the last is the name, which may
    // not exist yet.
    const size_t folders = components.empty() ? 0 : components.size() - 1;
    std::string folder;
    for (size_t i = 0; i < folders; ++i) {
        // Each lookup searches inside the host folder found so far, so from here on folder holds a
        // host path, not a DOS path.
        const auto entry = lookup(result.drive, folder, components[i]);
        if (!entry || !entry->directory) {
            result.error = dos_error::kPathNotFound;
            return result;
        }
        folder = entry->host;
    }
    result.folder = folder;
    result.dosFolder = join(components, folders);
    // A path that folds to the root, such as "\" or "SUB\..", names the drive's root itself. stat
    // confirms that the mapped folder still exists.
    if (components.empty()) {
        struct stat info {};
        if (result.root->stat("", info)) result.existing = entryFor("", "", info);
        if (!result.existing) result.error = dos_error::kPathNotFound;  // the folder itself is gone
        return result;
    }
    result.name = components.back();
    result.validName = lastValid;
    // Device names are checked before the disk, so "CON" in any folder resolves to the console
    // with no existing entry.
    if (lastValid) result.device = dos_names::device(result.name);
    if (lastValid && !result.device) result.existing = lookup(result.drive, folder, result.name);
    return result;
}

uint16_t DriveTable::changeDirectory(const ResolvedPath& target) {
    if (target.error != 0 || !target.isDirectory()) return dos_error::kPathNotFound;
    // The stored path has no leading backslash, as in "SUB\DEEPER". A path longer than
    // kMaxCurrentDirectory is refused with the same not-found error.
    std::string path = target.dosFolder;
    if (!target.name.empty()) path = path.empty() ? target.name : path + "\\" + target.name;
    if (path.size() > kMaxCurrentDirectory) return dos_error::kPathNotFound;
    current_[size_t(target.drive)] = path;
    return 0;
}

}  // namespace pc
