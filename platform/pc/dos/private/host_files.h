// Everything DOS asks of the host's file system for a drive mapped to a
// folder, always through the drive's ConfinedFolder: opening and creating
// files, cutting them, their size, deleting them, their attributes, the free
// space of the folder's disk. The INT 21h handlers
// decode registers and call these; nothing else in DOS touches a host file.
// The bytes of an open file move through the disk BIOS (bios/disk.h).
// Failures come back as DOS error codes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "platform/pc/calls/dos_error.h"
#include "platform/pc/dos/private/drive_table.h"
#include "platform/pc/dos/private/file_table.h"

namespace pc::host_files {

// A host file descriptor, or the error.
DosResult<int> create(const ResolvedPath& path);
DosResult<int> open(const ResolvedPath& path, OpenFile::Access access);
void close(int descriptor);

DosStatus truncate(int descriptor, uint32_t size);
DosResult<uint32_t> size(int descriptor);

DosStatus remove(const ResolvedPath& path);
// Renames an existing entry to a name that does not exist on the same drive.
DosStatus rename(const ResolvedPath& from, const ResolvedPath& to);
// The DOS attribute bits of an existing entry (directory, archive, read-only).
DosResult<uint16_t> attributes(const ResolvedPath& path);
DosStatus setReadOnly(const ResolvedPath& path, bool readOnly);

struct Space {
    uint64_t capacity = 0, available = 0;
};
std::optional<Space> freeSpace(const std::filesystem::path& folder);

}  // namespace pc::host_files
