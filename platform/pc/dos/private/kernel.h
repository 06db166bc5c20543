// Everything DOS keeps while the virtual PC runs, in one object: its data
// segment and memory arena in the PC's memory, the drives, the open files,
// the console, the registered programs, and the INT 21h function table. The
// service families (dos_*_services.cpp) and the program loader work on it.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc/calls/dos_error.h"
#include "platform/pc/calls/psp_view.h"
#include "platform/pc/core/memory.h"
#include "platform/pc/core/registers.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/dos/private/console.h"
#include "platform/pc/dos/private/data_area.h"
#include "platform/pc/dos/private/drive_table.h"
#include "platform/pc/dos/private/file_table.h"
#include "platform/pc/dos/private/memory_arena.h"
#include "platform/pc/dos/private/program_registry.h"

namespace pc {

class Machine;
struct DosKernel;

using DosService = void (*)(DosKernel&, Registers&);
using DosServiceTable = std::array<DosService, 256>;

// One family of INT 21h functions each: they enter themselves in the table.
void addConsoleServices(DosServiceTable& table);
void addFileServices(DosServiceTable& table);
void addDirectoryServices(DosServiceTable& table);
void addMemoryServices(DosServiceTable& table);
void addProcessServices(DosServiceTable& table);
void addVectorServices(DosServiceTable& table);

// A folder that find-first has searched and the listing it took of it: the
// find-next calls step through that listing instead of the folder. A DTA
// names the listing it steps through; a search whose listing has been
// replaced or dropped lists the folder again.
struct FolderSearch {
    int drive = 0;
    std::string folder;        // relative to the drive's folder
    std::time_t modified = 0;  // the folder's, for "." and ".."
    uint32_t listing = 0;      // 0: none kept
    std::vector<DirectoryEntry> entries;
};

struct DosKernel {
    explicit DosKernel(Machine& machine);
    DosKernel(const DosKernel&) = delete;
    DosKernel& operator=(const DosKernel&) = delete;

    // INT 21h: counts itself in InDOS, enables interrupts as DOS does on
    // entry, and calls the function that AH selects.
    void int21(Registers& r);

    static void fail(Registers& r, uint16_t error);
    static void succeed(Registers& r) { r.setCarry(false); }

    PspView currentPsp();
    int currentDrive() const { return data.currentDrive(); }
    ResolvedPath resolve(std::string_view dosPath) const { return drives.resolve(dosPath, currentDrive()); }

    Machine& machine;
    DosDataArea data;
    MemoryArena arena;
    DriveTable drives;
    FileTable files;
    Console console;
    ProgramRegistry programs;
    DosServiceTable services{};

    std::array<DriveFault, 26> driveFaults{};
    // The scan code of an extended key whose 0 a console read has already given.
    std::optional<uint8_t> pendingScanCode;
    // What a console handle read took as a line and has not handed out yet.
    std::string consoleLine;
    // The folders searched (4Eh/4Fh), by the number kept in the DTA.
    std::vector<FolderSearch> searches;
    uint32_t lastListing = 0;  // numbers the listings that find-first takes
    // Set before a critical-error abort unwinds the program, for function 4Dh.
    std::optional<Termination> abortReason;

    uint16_t rootPsp = 0;
    FarPtr parentReturn{};          // INT 22h while a child runs: "back in the parent"
    FarPtr defaultCriticalError{};  // INT 24h of DOS itself: answers "fail"

private:
    void installVectors();
    void createRootProcess();
};

}  // namespace pc
