// INT 21h drive and directory functions: 0Eh select drive, 19h current
// drive, 1Ah/2Fh the disk transfer area, 36h free space, 3Bh change
// directory, 47h current directory, 4Eh/4Fh find first/next (results in the
// DTA, DIR's source).

#include <ctime>
#include <iterator>
#include <utility>

#include "platform/pc/calls/dos_text.h"
#include "platform/pc/calls/dta_view.h"
#include "platform/pc/calls/file_attributes.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/private/critical_error.h"
#include "platform/pc/dos/private/drive_names.h"
#include "platform/pc/dos/private/host_files.h"
#include "platform/pc/dos/private/kernel.h"

namespace pc {

namespace {

constexpr uint8_t kLastDrive = 26;
constexpr uint16_t kSectorsPerCluster = 64;
constexpr uint16_t kBytesPerSector = 512;

void selectDrive(DosKernel& k, Registers& r) {  // 0Eh
    if (k.drives.mapped(r.dl())) k.data.setCurrentDrive(r.dl());
    r.setAL(kLastDrive);
}

void currentDrive(DosKernel& k, Registers& r) { r.setAL(k.data.currentDrive()); }  // 19h

void setDta(DosKernel& k, Registers& r) { k.data.setDta(FarPtr{r.ds, r.dx}); }  // 1Ah

void getDta(DosKernel& k, Registers& r) {  // 2Fh
    const FarPtr dta = k.data.dta();
    r.es = dta.segment;
    r.bx = dta.offset;
}

void freeSpace(DosKernel& k, Registers& r) {  // 36h: DL 0 = current drive, 1 = A:
    const int drive = r.dl() == 0 ? k.currentDrive() : r.dl() - 1;
    const auto root = k.drives.confined(drive);
    const auto space = root ? host_files::freeSpace(root->path()) : std::nullopt;
    if (!space) {
        r.ax = 0xFFFF;
        return;
    }
    // 32 KiB clusters and at most 65535 of them: DOS's 2 GB view of a large disk.
    constexpr uint64_t kClusterBytes = kSectorsPerCluster * kBytesPerSector;
    r.ax = kSectorsPerCluster;
    r.bx = uint16_t(std::min<uint64_t>(space->available / kClusterBytes, 0xFFFF));
    r.cx = kBytesPerSector;
    r.dx = uint16_t(std::min<uint64_t>(space->capacity / kClusterBytes, 0xFFFF));
}

void changeDirectory(DosKernel& k, Registers& r) {  // 3Bh
    const ResolvedPath path = k.resolve(readAsciz(k.machine.memory(), FarPtr{r.ds, r.dx}));
    if (path.error == 0) {
        const DiskCheck check = checkDrive(k, path.drive, DiskAccess::Read);
        if (check.outcome != DiskCheck::Outcome::Proceed) return DosKernel::fail(r, check.error);
    }
    const uint16_t error = k.drives.changeDirectory(path);
    if (error != 0) DosKernel::fail(r, error);
}

void getDirectory(DosKernel& k, Registers& r) {  // 47h: DL 0 = current drive, 1 = A:
    const int drive = r.dl() == 0 ? k.currentDrive() : r.dl() - 1;
    if (!k.drives.mapped(drive)) return DosKernel::fail(r, dos_error::kInvalidDrive);
    writeAsciz(k.machine.memory(), FarPtr{r.ds, r.si}, k.drives.currentDirectory(drive).substr(0, 63));
    r.ax = 0x0100;
}

// The DOS date and time words of a host file time, in local time.
std::pair<uint16_t, uint16_t> dosDateTime(std::time_t seconds) {
    std::tm local{};
    localtime_r(&seconds, &local);
    const int year = std::max(local.tm_year + 1900, 1980);
    const auto date = uint16_t(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    const auto time = uint16_t((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return {date, time};
}

// Listings a search keeps at most; an older search lists its folder again.
constexpr uint32_t kListingsKept = 16;
// A DTA counts entries in 16 bits.
constexpr size_t kMaxEntries = 0xFFFF;

// A new listing of a search's folder: "." and ".." first below the root, as DOS has them.
void takeListing(DosKernel& k, FolderSearch& search) {
    search.entries.clear();
    if (!search.folder.empty()) {
        for (const char* dots : {".", ".."}) {
            DirectoryEntry entry;
            entry.dosName = dots;
            entry.directory = true;
            entry.modified = search.modified;
            search.entries.push_back(entry);
        }
    }
    auto listed = k.drives.list(search.drive, search.folder);
    search.entries.insert(search.entries.end(), std::make_move_iterator(listed.begin()),
                          std::make_move_iterator(listed.end()));
    if (search.entries.size() > kMaxEntries) search.entries.resize(kMaxEntries);
    search.listing = ++k.lastListing;
    for (FolderSearch& other : k.searches) {  // memory stays bounded however many folders are searched
        if (other.listing != 0 && k.lastListing - other.listing >= kListingsKept) {
            other.listing = 0;
            other.entries = {};
        }
    }
}

// Fills the DTA with the next entry from the search state in it; false when none is left.
bool findNextEntry(DosKernel& k, FarPtr at) {
    DtaView dta(k.machine.memory(), at);
    const uint16_t folderIndex = dta.searchFolder();
    if (folderIndex >= k.searches.size()) return false;
    FolderSearch& search = k.searches[folderIndex];
    if (search.listing == 0 || search.listing != dta.searchListing()) {
        // The listing this search took is gone: a new one in the same order serves.
        takeListing(k, search);
        dta.setSearchListing(search.listing);
    }
    const uint8_t searchAttributes = dta.searchAttributes();
    const std::string pattern = dta.searchPattern();
    for (size_t index = dta.searchNext(); index < search.entries.size(); ++index) {
        const DirectoryEntry& entry = search.entries[index];
        if (entry.directory && (searchAttributes & file_attribute::Directory) == 0) continue;
        if (!dos_names::matches(entry.dosName, pattern)) continue;
        dta.setSearchNext(uint16_t(index + 1));
        const auto [date, time] = dosDateTime(entry.modified);
        dta.setFound(entry.directory ? file_attribute::Directory : file_attribute::Archive, time, date, entry.size,
                     entry.dosName);
        return true;
    }
    dta.setSearchNext(uint16_t(search.entries.size()));
    return false;
}

FolderSearch& searchOf(DosKernel& k, int drive, const std::string& folder) {
    for (FolderSearch& search : k.searches) {
        if (search.drive == drive && search.folder == folder) return search;
    }
    FolderSearch search;
    search.drive = drive;
    search.folder = folder;
    k.searches.push_back(std::move(search));
    return k.searches.back();
}

void findFirst(DosKernel& k, Registers& r) {  // 4Eh: CX attributes, DS:DX path with wildcards
    const std::string text = readAsciz(k.machine.memory(), FarPtr{r.ds, r.dx});
    const size_t split = text.find_last_of("\\/:");
    const std::string folderPart = split == std::string::npos ? "" : text.substr(0, split + 1);
    const std::string patternPart = split == std::string::npos ? text : text.substr(split + 1);
    const ResolvedPath folder = k.resolve(folderPart + ".");
    if (folder.error != 0 || !folder.isDirectory()) return DosKernel::fail(r, dos_error::kPathNotFound);
    const DiskCheck check = checkDrive(k, folder.drive, DiskAccess::Read);
    if (check.outcome != DiskCheck::Outcome::Proceed) return DosKernel::fail(r, check.error);

    FolderSearch& search = searchOf(k, folder.drive, folder.existing->host);
    search.modified = folder.existing->modified;
    takeListing(k, search);
    const FarPtr dta = k.data.dta();
    DtaView(k.machine.memory(), dta)
        .setSearch(uint8_t(r.cx), dos_names::toPattern(patternPart), uint16_t(&search - k.searches.data()),
                   uint8_t(folder.drive), search.listing);
    if (!findNextEntry(k, dta)) {
        const bool wildcards = patternPart.find_first_of("*?") != std::string::npos;
        DosKernel::fail(r, wildcards ? dos_error::kNoMoreFiles : dos_error::kFileNotFound);
    }
}

void findNext(DosKernel& k, Registers& r) {  // 4Fh
    if (!findNextEntry(k, k.data.dta())) DosKernel::fail(r, dos_error::kNoMoreFiles);
}

}  // namespace

void addDirectoryServices(DosServiceTable& table) {
    table[0x0E] = selectDrive;
    table[0x19] = currentDrive;
    table[0x1A] = setDta;
    table[0x2F] = getDta;
    table[0x36] = freeSpace;
    table[0x3B] = changeDirectory;
    table[0x47] = getDirectory;
    table[0x4E] = findFirst;
    table[0x4F] = findNext;
}

}  // namespace pc
