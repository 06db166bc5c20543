// INT 21h drive and directory functions: 0Eh select drive, 19h current
// drive, 1Ah/2Fh the disk transfer area, 36h free space, 3Bh change
// directory, 47h current directory, 4Eh/4Fh find first/next (results in the
// DTA, DIR's source).

#include <chrono>
#include <ctime>

#include "platform/pc/calls/dos_call.h"
#include "platform/pc/dos/private/critical_error.h"
#include "platform/pc/dos/private/kernel.h"
#include "platform/pc/dos/private/drive_names.h"
#include "platform/pc/core/machine.h"

namespace pc {

namespace {

constexpr uint8_t kLastDrive = 26;
constexpr uint16_t kAttributeDirectory = 0x10;
constexpr uint16_t kAttributeArchive = 0x20;
constexpr uint16_t kSectorsPerCluster = 64;
constexpr uint16_t kBytesPerSector = 512;

// The search state in the DTA's reserved first 21 bytes, and the found entry after it.
constexpr uint16_t kStateAttributes = 0x00;
constexpr uint16_t kStatePattern = 0x01;  // 11 bytes
constexpr uint16_t kStateFolder = 0x0C;   // word: index into the kernel's search folders
constexpr uint16_t kStateNext = 0x0E;     // word: the next entry to look at
constexpr uint16_t kStateDrive = 0x10;
constexpr uint16_t kFoundAttribute = 0x15;
constexpr uint16_t kFoundTime = 0x16;
constexpr uint16_t kFoundDate = 0x18;
constexpr uint16_t kFoundSize = 0x1A;
constexpr uint16_t kFoundName = 0x1E;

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
    std::error_code error;
    const auto space = k.drives.mapped(drive) ? std::filesystem::space(k.drives.root(drive), error)
                                              : std::filesystem::space_info{};
    if (!k.drives.mapped(drive) || error) {
        r.ax = 0xFFFF;
        return;
    }
    // 32 KiB clusters and at most 65535 of them: DOS's 2 GB view of a large disk.
    constexpr uint64_t kClusterBytes = kSectorsPerCluster * kBytesPerSector;
    r.ax = kSectorsPerCluster;
    r.bx = uint16_t(std::min<uint64_t>(space.available / kClusterBytes, 0xFFFF));
    r.cx = kBytesPerSector;
    r.dx = uint16_t(std::min<uint64_t>(space.capacity / kClusterBytes, 0xFFFF));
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
std::pair<uint16_t, uint16_t> dosDateTime(std::filesystem::file_time_type when) {
    const auto system = std::chrono::file_clock::to_sys(when);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
    std::tm local{};
    localtime_r(&seconds, &local);
    const int year = std::max(local.tm_year + 1900, 1980);
    const auto date = uint16_t(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    const auto time = uint16_t((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return {date, time};
}

std::vector<DirectoryEntry> searchEntries(DosKernel& k, int drive, const std::filesystem::path& folder) {
    std::vector<DirectoryEntry> entries;
    if (folder != k.drives.root(drive)) {
        for (const char* dots : {".", ".."}) {
            DirectoryEntry entry;
            entry.dosName = dots;
            entry.host = folder;
            entry.directory = true;
            std::error_code error;
            entry.modified = std::filesystem::last_write_time(folder, error);
            entries.push_back(entry);
        }
    }
    auto listed = k.drives.list(drive, folder);
    entries.insert(entries.end(), listed.begin(), listed.end());
    return entries;
}

// Fills the DTA with the next entry from the search state in it; false when none is left.
bool findNextEntry(DosKernel& k, FarPtr dta) {
    Memory& memory = k.machine.memory();
    const uint16_t folderIndex = memory.read16(dta + kStateFolder);
    if (folderIndex >= k.searchFolders.size()) return false;
    const uint8_t searchAttributes = memory.read8(dta + kStateAttributes);
    const int drive = memory.read8(dta + kStateDrive);
    std::string pattern;
    for (uint16_t i = 0; i < 11; ++i) pattern.push_back(char(memory.read8(dta + uint16_t(kStatePattern + i))));

    const auto entries = searchEntries(k, drive, k.searchFolders[folderIndex]);
    for (size_t index = memory.read16(dta + kStateNext); index < entries.size(); ++index) {
        const DirectoryEntry& entry = entries[index];
        if (entry.directory && (searchAttributes & kAttributeDirectory) == 0) continue;
        if (!dos_names::matches(entry.dosName, pattern)) continue;
        memory.write16(dta + kStateNext, uint16_t(index + 1));
        const auto [date, time] = dosDateTime(entry.modified);
        memory.write8(dta + kFoundAttribute, uint8_t(entry.directory ? kAttributeDirectory : kAttributeArchive));
        memory.write16(dta + kFoundTime, time);
        memory.write16(dta + kFoundDate, date);
        memory.write16(dta + kFoundSize, uint16_t(entry.size & 0xFFFF));
        memory.write16(dta + uint16_t(kFoundSize + 2), uint16_t(entry.size >> 16));
        writeAsciz(memory, dta + kFoundName, entry.dosName);
        return true;
    }
    memory.write16(dta + kStateNext, uint16_t(entries.size()));
    return false;
}

uint16_t rememberFolder(DosKernel& k, const std::filesystem::path& folder) {
    for (size_t i = 0; i < k.searchFolders.size(); ++i) {
        if (k.searchFolders[i] == folder) return uint16_t(i);
    }
    k.searchFolders.push_back(folder);
    return uint16_t(k.searchFolders.size() - 1);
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

    Memory& memory = k.machine.memory();
    const FarPtr dta = k.data.dta();
    const std::string pattern = dos_names::toPattern(patternPart);
    memory.write8(dta + kStateAttributes, uint8_t(r.cx));
    for (uint16_t i = 0; i < 11; ++i) memory.write8(dta + uint16_t(kStatePattern + i), uint8_t(pattern[i]));
    memory.write16(dta + kStateFolder, rememberFolder(k, folder.existing->host));
    memory.write16(dta + kStateNext, 0);
    memory.write8(dta + kStateDrive, uint8_t(folder.drive));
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
