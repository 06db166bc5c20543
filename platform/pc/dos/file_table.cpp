/*
 * Keeps the shared table of open files that DOS handles point into. add puts a file in the first
 * empty slot with one reference, addReference and release count the handles on it, and the last
 * release closes a host file and detaches its disk unit. Slot kConsole holds the console from
 * construction, and release never frees it.
 */
#include "platform/pc/dos/private/file_table.h"

#include <limits>

#include "platform/pc/bios/disk.h"
#include "platform/pc/dos/private/host_files.h"

namespace pc {

FileTable::FileTable(DiskBios& disk) : disk_(disk), entries_(kEntries) {
    OpenFile console;
    console.kind = OpenFile::Kind::Console;
    console.access = OpenFile::Access::ReadWrite;
    // The console is never closed, whatever the programs do with their handles.
    console.references = std::numeric_limits<int>::max() / 2;
    entries_[kConsole] = console;
}

FileTable::~FileTable() {
    for (auto& entry : entries_) {
        if (entry && entry->kind == OpenFile::Kind::HostFile) closeEntry(*entry);
    }
}

void FileTable::closeEntry(OpenFile& file) {
    disk_.detach(file.unit);
    host_files::close(file.descriptor);
}

std::optional<uint8_t> FileTable::add(OpenFile file) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i]) {
            file.references = 1;
            // Host files get a disk-BIOS unit here so their reads and writes can go through INT
            // 13h; a full table gives nullopt.
            if (file.kind == OpenFile::Kind::HostFile) file.unit = disk_.attach(file.descriptor);
            entries_[i] = file;
            return uint8_t(i);
        }
    }
    return std::nullopt;
}

OpenFile* FileTable::get(uint8_t entry) {
    if (entry >= entries_.size() || !entries_[entry]) return nullptr;
    return &*entries_[entry];
}

void FileTable::addReference(uint8_t entry) {
    if (OpenFile* file = get(entry)) ++file->references;
}

void FileTable::release(uint8_t entry) {
    OpenFile* file = get(entry);
    if (file == nullptr || file->kind == OpenFile::Kind::Console) return;
    if (--file->references > 0) return;
    if (file->kind == OpenFile::Kind::HostFile) closeEntry(*file);
    entries_[entry].reset();
}

}  // namespace pc
