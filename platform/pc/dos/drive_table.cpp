#include "platform/pc/dos/private/drive_table.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "platform/pc/dos/private/drive_names.h"
#include "platform/pc/calls/dos_error.h"
#include "platform/pc/calls/dos_text.h"

namespace pc {

namespace fs = std::filesystem;

namespace {

bool inside(const fs::path& candidate, const fs::path& root) {
    auto [rootEnd, ignored] = std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end());
    return rootEnd == root.end();
}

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

std::string join(const std::vector<std::string>& parts, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) out += '\\';
        out += parts[i];
    }
    return out;
}

}  // namespace

fs::path ResolvedPath::hostPathForCreate() const {
    if (existing) return existing->host;
    return folder / name;
}

std::string ResolvedPath::dosPath() const {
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
    const fs::path canonical = fs::canonical(folder, error);
    if (error || !fs::is_directory(canonical)) {
        throw std::invalid_argument("cannot map drive " + std::string(1, asciiUpper(letter)) + ": to " + folder.string() +
                                    ": not a folder");
    }
    roots_[size_t(drive)] = canonical;
    current_[size_t(drive)].clear();
}

bool DriveTable::mapped(int drive) const { return drive >= 0 && drive < 26 && roots_[size_t(drive)].has_value(); }

fs::path DriveTable::root(int drive) const { return mapped(drive) ? *roots_[size_t(drive)] : fs::path{}; }

const std::string& DriveTable::currentDirectory(int drive) const {
    static const std::string kNone;
    return (drive >= 0 && drive < 26) ? current_[size_t(drive)] : kNone;
}

std::optional<DirectoryEntry> DriveTable::entryFor(int drive, const fs::directory_entry& item) const {
    const auto dosName = dos_names::fromHostName(item.path().filename().string());
    if (!dosName) return std::nullopt;
    std::error_code error;
    const fs::path real = fs::canonical(item.path(), error);
    if (error || !inside(real, *roots_[size_t(drive)])) return std::nullopt;  // a link that leads out of the drive
    const fs::file_status status = fs::status(real, error);
    if (error || (!fs::is_regular_file(status) && !fs::is_directory(status))) return std::nullopt;
    DirectoryEntry entry;
    entry.dosName = *dosName;
    entry.host = real;
    entry.directory = fs::is_directory(status);
    if (!entry.directory) entry.size = uint32_t(std::min<uintmax_t>(fs::file_size(real, error), 0xFFFFFFFF));
    entry.modified = fs::last_write_time(real, error);
    return entry;
}

std::vector<DirectoryEntry> DriveTable::list(int drive, const fs::path& folder) const {
    std::vector<std::pair<fs::path, DirectoryEntry>> found;
    if (!mapped(drive)) return {};
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder, error)) {
        if (auto entry = entryFor(drive, item)) found.emplace_back(item.path().filename(), std::move(*entry));
    }
    // By DOS name; of two host names that differ in letter case only, the first in host order shows.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.second.dosName != b.second.dosName) return a.second.dosName < b.second.dosName;
        return a.first < b.first;
    });
    std::vector<DirectoryEntry> entries;
    for (auto& [hostName, entry] : found) {
        if (entries.empty() || entries.back().dosName != entry.dosName) entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<DirectoryEntry> DriveTable::lookup(int drive, const fs::path& folder, std::string_view dosName) const {
    // Only names that can match are looked at closely: a folder may hold many files.
    std::optional<DirectoryEntry> best;
    fs::path bestHostName;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder, error)) {
        const fs::path hostName = item.path().filename();
        if (dos_names::fromHostName(hostName.string()) != dosName) continue;
        if (best && !(hostName < bestHostName)) continue;
        if (auto entry = entryFor(drive, item)) {
            best = std::move(entry);
            bestHostName = hostName;
        }
    }
    return best;
}

ResolvedPath DriveTable::resolve(std::string_view dosPath, int currentDrive) const {
    ResolvedPath result;
    result.drive = currentDrive;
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
            if (components.empty()) {
                result.error = dos_error::kPathNotFound;  // above the root of the drive
                return result;
            }
            components.pop_back();
            continue;
        }
        auto name = dos_names::fromComponent(parts[i]);
        if (!name) {
            if (!last) {
                result.error = dos_error::kPathNotFound;
                return result;
            }
            lastValid = false;
            name = std::string(parts[i]);
        }
        components.push_back(*name);
    }

    const fs::path& rootFolder = *roots_[size_t(result.drive)];
    const size_t folders = components.empty() ? 0 : components.size() - 1;
    fs::path folder = rootFolder;
    for (size_t i = 0; i < folders; ++i) {
        const auto entry = lookup(result.drive, folder, components[i]);
        if (!entry || !entry->directory) {
            result.error = dos_error::kPathNotFound;
            return result;
        }
        folder = entry->host;
    }
    result.folder = folder;
    result.dosFolder = join(components, folders);
    if (components.empty()) {
        DirectoryEntry self;
        self.host = rootFolder;
        self.directory = true;
        result.existing = self;
        return result;
    }
    result.name = components.back();
    result.validName = lastValid;
    if (lastValid) result.existing = lookup(result.drive, folder, result.name);
    return result;
}

uint16_t DriveTable::changeDirectory(const ResolvedPath& target) {
    if (target.error != 0 || !target.isDirectory()) return dos_error::kPathNotFound;
    std::string path = target.dosFolder;
    if (!target.name.empty()) path = path.empty() ? target.name : path + "\\" + target.name;
    current_[size_t(target.drive)] = path;
    return 0;
}

}  // namespace pc
