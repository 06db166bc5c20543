// The system file table: every file open in DOS, shared by the handles that
// refer to it (a child inherits its parent's handles). Entry 0 is the console
// device (CON), which handles 0, 1 and 2 of every program start with; the
// rest are the other devices and host files behind a drive, each lent to the disk BIOS as a unit
// while it is open, so that its bytes move through INT 13h. The job file
// table in each PSP maps a program's handle numbers to entries here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace pc {

class DiskBios;

struct OpenFile {
    // Device: NUL and the devices with nothing attached (AUX, PRN, CLOCK$):
    // writes are taken whole and reads find nothing.
    enum class Kind { Console, HostFile, Device };
    enum class Access : uint8_t { Read = 0, Write = 1, ReadWrite = 2 };

    Kind kind = Kind::HostFile;
    Access access = Access::Read;
    int descriptor = -1;  // host file descriptor
    uint16_t unit = 0;    // the disk BIOS's number for it
    int drive = 0;
    uint32_t position = 0;
    int references = 0;

    bool canRead() const { return access != Access::Write; }
    bool canWrite() const { return access != Access::Read; }
};

class FileTable {
public:
    static constexpr uint8_t kConsole = 0;
    static constexpr size_t kEntries = 40;

    explicit FileTable(DiskBios& disk);
    ~FileTable();
    FileTable(const FileTable&) = delete;
    FileTable& operator=(const FileTable&) = delete;

    // A new entry for an open host file, lent to the disk BIOS; empty when the
    // table is full (the caller closes the descriptor then).
    std::optional<uint8_t> add(OpenFile file);
    OpenFile* get(uint8_t entry);
    void addReference(uint8_t entry);
    // Drops one reference; the host file is closed with the last.
    void release(uint8_t entry);

private:
    void closeEntry(OpenFile& file);

    DiskBios& disk_;
    std::vector<std::optional<OpenFile>> entries_;
};

}  // namespace pc
