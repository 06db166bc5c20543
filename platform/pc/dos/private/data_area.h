// The DOS data segment: the variables of DOS that programs reach through
// documented calls (the InDOS byte of function 34h, the list of lists of
// function 52h) or find by searching (the two words that hold the current
// PSP). They live in the virtual PC's memory, below the first memory control
// block, so a resident program can read and write them as it would on a PC.
#pragma once

#include <cstdint>

#include "platform/pc/core/memory.h"

namespace pc {

namespace dos_layout {
inline constexpr uint16_t kDataSegment = 0x0080;
inline constexpr uint16_t kFirstMcbSegment = 0x0100;  // the chain starts right after DOS's data
inline constexpr uint16_t kTopOfMemory = 0xA000;      // 640 KiB of conventional memory

// Offsets inside the data segment.
inline constexpr uint16_t kCurrentDrive = 0x0010;  // 0 = A:
inline constexpr uint16_t kBreakFlag = 0x0011;     // Ctrl-Break checking, 0 off / 1 on
inline constexpr uint16_t kReturnCode = 0x0012;    // AL = status, AH = how the program ended
inline constexpr uint16_t kFirstMcbWord = 0x0024;  // the word just below the list of lists
inline constexpr uint16_t kListOfLists = 0x0026;
inline constexpr uint16_t kLastDrive = kListOfLists + 0x21;
inline constexpr uint16_t kDiskDeviceHeader = 0x0060;  // what INT 24h gets in BP:SI
inline constexpr uint16_t kPspWordOld = 0x0130;        // the current PSP, as DOS 2 kept it
inline constexpr uint16_t kDiskPacket = 0x0200;        // DOS's disk transfer packet for INT 13h
inline constexpr uint16_t kCharacterBuffer = 0x0210;   // one byte on its way through a handle
inline constexpr uint16_t kSwappableArea = 0x0320;     // critical-error flag, InDOS, DTA, PSP
inline constexpr uint16_t kErrorMode = kSwappableArea + 0x00;
inline constexpr uint16_t kInDos = kSwappableArea + 0x01;
inline constexpr uint16_t kDta = kSwappableArea + 0x0C;
inline constexpr uint16_t kPspWordSwappable = kSwappableArea + 0x10;
}  // namespace dos_layout

// How a program ended, as function 4Dh reports it in AH.
enum class Termination : uint8_t { Normal = 0, CtrlC = 1, CriticalError = 2, Resident = 3 };

class DosDataArea {
public:
    explicit DosDataArea(Memory& memory) : memory_(memory) {}

    // Writes the initial values: no program, drive C:, InDOS 0, the list of lists.
    void initialise(uint16_t firstMcb);

    uint8_t inDos() const;
    void setInDos(uint8_t value);
    FarPtr inDosAddress() const { return at(dos_layout::kInDos); }
    FarPtr listOfLists() const { return at(dos_layout::kListOfLists); }
    FarPtr diskDeviceHeader() const { return at(dos_layout::kDiskDeviceHeader); }
    FarPtr diskPacket() const { return at(dos_layout::kDiskPacket); }
    FarPtr characterBuffer() const { return at(dos_layout::kCharacterBuffer); }

    // DOS reads the current PSP from its first word and writes both (function 50h).
    uint16_t currentPsp() const;
    void setCurrentPsp(uint16_t segment);

    FarPtr dta() const;
    void setDta(FarPtr dta);

    uint8_t currentDrive() const;
    void setCurrentDrive(uint8_t drive);
    uint8_t breakFlag() const;
    void setBreakFlag(uint8_t on);
    uint8_t errorMode() const;
    void setErrorMode(uint8_t value);

    uint16_t returnCode() const;
    void setReturnCode(uint8_t status, Termination how);

    uint16_t firstMcb() const;

private:
    static constexpr FarPtr at(uint16_t offset) { return FarPtr{dos_layout::kDataSegment, offset}; }
    Memory& memory_;
};

// Keeps the InDOS count up for as long as one INT 21h call is in progress,
// and down again however the call ends (a program exit unwinds through it).
class InDosScope {
public:
    explicit InDosScope(DosDataArea& data);
    ~InDosScope();
    InDosScope(const InDosScope&) = delete;
    InDosScope& operator=(const InDosScope&) = delete;

private:
    DosDataArea& data_;
};

// The other way round: while a program started by function 4Bh runs, the
// EXEC call is no longer "inside DOS" (DOS has jumped to the child).
class InDosRelease {
public:
    explicit InDosRelease(DosDataArea& data);
    ~InDosRelease();
    InDosRelease(const InDosRelease&) = delete;
    InDosRelease& operator=(const InDosRelease&) = delete;

private:
    DosDataArea& data_;
    uint8_t released_;
};

}  // namespace pc
