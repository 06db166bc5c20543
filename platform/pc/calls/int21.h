// Typed calls of DOS (INT 21h), as a program makes them: each sets the
// registers of one function, calls the interrupt through the vector table
// (so a resident hook sees every call) and hands back what DOS returned,
// with the DOS error code when the carry flag came back set. Strings and
// buffers live in the PC's memory: the caller passes their far address.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/pc/calls/dos_error.h"
#include "platform/pc/core/memory.h"
#include "platform/pc/core/registers.h"

namespace pc {

class Machine;

namespace int21 {

// The raw call: the registers as DOS leaves them. For the typed calls below
// and for tests of register-level behaviour only.
Registers call(Machine& machine, Registers registers);

// clang-format off
// --- console ---------------------------------------------------------------
void writeCharacter(Machine& machine, uint8_t character);            // 02h
// 06h with DL = FFh: a key if one is waiting, without echo.
std::optional<uint8_t> directConsoleInput(Machine& machine);
uint8_t readKeyWithEcho(Machine& machine);                            // 01h: waits
uint8_t readKeyNoEcho(Machine& machine);                              // 07h: waits
uint8_t readKeyNoEchoCheckingBreak(Machine& machine);                 // 08h: waits
void writeString(Machine& machine, FarPtr dollarTerminated);         // 09h
// 0Ah: a line into the buffer (byte 0 capacity, byte 1 count, then the text).
void bufferedInput(Machine& machine, FarPtr buffer);
bool keyWaiting(Machine& machine);                                    // 0Bh

// --- drives, folders, searches ---------------------------------------------
uint8_t selectDrive(Machine& machine, uint8_t drive);                 // 0Eh: 0 = A:; the number of drives
uint8_t currentDrive(Machine& machine);                               // 19h: 0 = A:
void setDta(Machine& machine, FarPtr dta);                            // 1Ah
FarPtr getDta(Machine& machine);                                      // 2Fh
struct DiskSpace {
    bool valid = false;  // false: no such drive
    uint16_t sectorsPerCluster = 0, freeClusters = 0, bytesPerSector = 0, totalClusters = 0;
};
DiskSpace diskFreeSpace(Machine& machine, uint8_t drive);             // 36h: 0 = current, 1 = A:
DosStatus changeDirectory(Machine& machine, FarPtr path);             // 3Bh
// 47h: the current folder of a drive (0 = current, 1 = A:), no drive and no
// leading backslash; `buffer` holds the 64 bytes DOS writes.
DosResult<std::string> currentDirectory(Machine& machine, uint8_t drive, FarPtr buffer);
DosStatus findFirst(Machine& machine, FarPtr pattern, uint16_t attributes);  // 4Eh: results in the DTA
DosStatus findNext(Machine& machine);                                 // 4Fh

// --- files -------------------------------------------------------------------
enum class Access : uint8_t { Read = 0, Write = 1, ReadWrite = 2 };
DosResult<uint16_t> createFile(Machine& machine, FarPtr path, uint16_t attributes = 0);  // 3Ch
DosResult<uint16_t> openFile(Machine& machine, FarPtr path, Access access);            // 3Dh
DosResult<uint16_t> openFile(Machine& machine, FarPtr path, uint8_t mode);             // 3Dh, any AL
DosStatus closeFile(Machine& machine, uint16_t handle);                                 // 3Eh
DosResult<uint16_t> readFile(Machine& machine, uint16_t handle, FarPtr buffer, uint16_t count);   // 3Fh
DosResult<uint16_t> writeFile(Machine& machine, uint16_t handle, FarPtr buffer, uint16_t count);  // 40h
DosStatus deleteFile(Machine& machine, FarPtr path);                                    // 41h
DosStatus renameFile(Machine& machine, FarPtr from, FarPtr to);                         // 56h
enum class SeekFrom : uint8_t { Start = 0, Current = 1, End = 2 };
DosResult<uint32_t> seek(Machine& machine, uint16_t handle, int32_t offset, SeekFrom from);  // 42h
DosResult<uint16_t> getAttributes(Machine& machine, FarPtr path);                       // 4300h
DosStatus setAttributes(Machine& machine, FarPtr path, uint16_t attributes);            // 4301h
DosResult<uint16_t> deviceInformation(Machine& machine, uint16_t handle);               // 4400h
DosResult<bool> inputReady(Machine& machine, uint16_t handle);                          // 4406h: a file at its end has none
DosResult<uint16_t> duplicateHandle(Machine& machine, uint16_t handle);                 // 45h
DosStatus forceDuplicateHandle(Machine& machine, uint16_t handle, uint16_t to);         // 46h: `to` now means `handle`'s file

// --- memory --------------------------------------------------------------------
struct Allocation : DosStatus {
    uint16_t segment = 0;  // the block
    uint16_t largest = 0;  // when there was not enough: the most that could be had
};
Allocation allocateMemory(Machine& machine, uint16_t paragraphs);                      // 48h
DosStatus freeMemory(Machine& machine, uint16_t segment);                              // 49h
Allocation resizeMemory(Machine& machine, uint16_t segment, uint16_t paragraphs);      // 4Ah

// --- processes -------------------------------------------------------------------
[[noreturn]] void keepResident(Machine& machine, uint8_t status, uint16_t paragraphs);  // 31h
DosStatus exec(Machine& machine, FarPtr path, FarPtr parameterBlock);                   // 4B00h
// EXEC of a program with a command tail and a copy of the caller's
// environment, laid out in `area` (kExecAreaBytes of the caller's memory).
DosStatus execProgram(Machine& machine, FarPtr area, std::string_view path, std::string_view tail);
[[noreturn]] void exit(Machine& machine, uint8_t status);                               // 4Ch
struct ReturnCode {
    uint8_t status = 0;
    uint8_t how = 0;  // 0 normal, 1 Ctrl-C, 2 critical error, 3 resident
};
ReturnCode returnCode(Machine& machine);                                                // 4Dh
void setCurrentPsp(Machine& machine, uint16_t psp);                                     // 50h
uint16_t getCurrentPsp(Machine& machine);                                               // 51h
uint16_t getPspAddress(Machine& machine);                                               // 62h

// --- system ---------------------------------------------------------------------
void setVector(Machine& machine, uint8_t number, FarPtr handler);                       // 25h
FarPtr getVector(Machine& machine, uint8_t number);                                     // 35h
uint8_t getBreakChecking(Machine& machine);                                             // 3300h: 0 off, 1 on
void setBreakChecking(Machine& machine, uint8_t on);                                    // 3301h
FarPtr inDosAddress(Machine& machine);                                                  // 34h
struct DosVersion {
    uint8_t major = 0, minor = 0;
};
DosVersion dosVersion(Machine& machine);                                                // 30h
FarPtr listOfLists(Machine& machine);                                                   // 52h
// 52h: the segment of the first memory control block, in the word just below the list of lists.
uint16_t firstMemoryBlock(Machine& machine);

// clang-format on
}  // namespace int21
}  // namespace pc
