// The BIOS data area at 0040:0000, as a typed view: the fields the keyboard,
// video and timer services keep there, read and written at their fixed
// offsets in the virtual PC's memory. Programs read the same bytes directly
// (a resident hook reads the shift state at 0040:0017, say).
#pragma once

#include <cstdint>

#include "platform/pc/core/memory.h"

namespace pc {

namespace shift {
inline constexpr uint8_t RightShift = 0x01;
inline constexpr uint8_t LeftShift = 0x02;
inline constexpr uint8_t Ctrl = 0x04;
inline constexpr uint8_t Alt = 0x08;
inline constexpr uint8_t ScrollLock = 0x10;
inline constexpr uint8_t NumLock = 0x20;
inline constexpr uint8_t CapsLock = 0x40;
inline constexpr uint8_t Insert = 0x80;
}  // namespace shift

class BiosData {
public:
    // Offsets inside segment 0040h.
    static constexpr uint16_t kEquipment = 0x10;
    static constexpr uint16_t kShiftState = 0x17;
    static constexpr uint16_t kKeyboardHead = 0x1A;
    static constexpr uint16_t kKeyboardTail = 0x1C;
    static constexpr uint16_t kKeyboardBufferStart = 0x1E;
    static constexpr uint16_t kKeyboardBufferEnd = 0x3E;  // one past the last word
    static constexpr uint16_t kVideoMode = 0x49;
    static constexpr uint16_t kColumns = 0x4A;
    static constexpr uint16_t kPageSize = 0x4C;
    static constexpr uint16_t kPageStart = 0x4E;
    static constexpr uint16_t kCursorPositions = 0x50;  // column, row for each of 8 pages
    static constexpr uint16_t kCursorShape = 0x60;
    static constexpr uint16_t kActivePage = 0x62;
    static constexpr uint16_t kCrtcPort = 0x63;
    static constexpr uint16_t kTickCount = 0x6C;
    static constexpr uint16_t kMidnightFlag = 0x70;
    static constexpr uint16_t kBufferStartPointer = 0x80;
    static constexpr uint16_t kBufferEndPointer = 0x82;
    static constexpr uint16_t kRowsMinusOne = 0x84;
    static constexpr uint16_t kCharacterHeight = 0x85;
    static constexpr uint16_t kVideoControl = 0x87;  // bit 7: the last mode set kept the display memory

    explicit BiosData(Memory& memory) : memory_(memory) {}

    uint16_t equipment() const;
    void setEquipment(uint16_t word);

    uint8_t shiftState() const;
    void setShiftState(uint8_t state);

    // The keyboard ring buffer: head and tail are offsets relative to 0040h.
    uint16_t keyboardHead() const;
    uint16_t keyboardTail() const;
    void setKeyboardHead(uint16_t offset);
    void setKeyboardTail(uint16_t offset);
    uint16_t bufferWord(uint16_t offset) const;
    void setBufferWord(uint16_t offset, uint16_t word);
    // The slot after this one, wrapping from the end of the buffer to its start.
    static uint16_t nextSlot(uint16_t offset);
    void resetKeyboardBuffer();

    uint8_t videoMode() const;
    void setVideoMode(uint8_t mode);
    bool keptDisplayMemory() const;
    void setKeptDisplayMemory(bool kept);
    uint16_t columns() const;
    void setColumns(uint16_t columns);
    void setPageSize(uint16_t bytes);
    void setCharacterRows(uint8_t rows, uint8_t height);

    // Text cursor of page 0, 0-based.
    uint8_t cursorColumn() const;
    uint8_t cursorRow() const;
    void setCursor(uint8_t column, uint8_t row);
    uint16_t cursorShape() const;
    void setCursorShape(uint16_t shape);

    uint32_t tickCount() const;
    void setTickCount(uint32_t ticks);
    void setMidnightFlag() { memory_.write8(at(kMidnightFlag), 1); }

private:
    static constexpr uint32_t at(uint16_t offset) { return (uint32_t(kBiosDataSegment) << 4) + offset; }
    Memory& memory_;
};

}  // namespace pc
