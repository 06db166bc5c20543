/*
 * Each accessor reads or writes one BIOS data area field in Memory, at the segment shifted left
 * four bits plus the field's offset. BiosData keeps no state of its own, so views made at
 * different times see the same bytes.
 */
#include "platform/pc/bios/bios_data.h"

namespace pc {

uint16_t BiosData::equipment() const { return memory_.read16(at(kEquipment)); }
void BiosData::setEquipment(uint16_t word) { memory_.write16(at(kEquipment), word); }

uint8_t BiosData::shiftState() const { return memory_.read8(at(kShiftState)); }
void BiosData::setShiftState(uint8_t state) { memory_.write8(at(kShiftState), state); }

uint16_t BiosData::keyboardHead() const { return memory_.read16(at(kKeyboardHead)); }
uint16_t BiosData::keyboardTail() const { return memory_.read16(at(kKeyboardTail)); }
void BiosData::setKeyboardHead(uint16_t offset) { memory_.write16(at(kKeyboardHead), offset); }
void BiosData::setKeyboardTail(uint16_t offset) { memory_.write16(at(kKeyboardTail), offset); }
uint16_t BiosData::bufferWord(uint16_t offset) const { return memory_.read16(at(offset)); }
void BiosData::setBufferWord(uint16_t offset, uint16_t word) { memory_.write16(at(offset), word); }

// Slots are words, so the offset steps by 2: 3Ch gives 3Eh, which is the end, so the result wraps
// to 1Eh. storeKey leaves one slot unused, so the 16 words hold at most 15 keys and head equal to
// tail always means empty.
uint16_t BiosData::nextSlot(uint16_t offset) {
    const uint16_t next = uint16_t(offset + 2);
    return next >= kKeyboardBufferEnd ? kKeyboardBufferStart : next;
}

void BiosData::resetKeyboardBuffer() {
    // The bound pointers are written too, for programs that read them, and setting head equal to
    // tail leaves the buffer empty.
    memory_.write16(at(kBufferStartPointer), kKeyboardBufferStart);
    memory_.write16(at(kBufferEndPointer), kKeyboardBufferEnd);
    setKeyboardHead(kKeyboardBufferStart);
    setKeyboardTail(kKeyboardBufferStart);
}

uint8_t BiosData::videoMode() const { return memory_.read8(at(kVideoMode)); }
void BiosData::setVideoMode(uint8_t mode) { memory_.write8(at(kVideoMode), mode); }
bool BiosData::keptDisplayMemory() const { return (memory_.read8(at(kVideoControl)) & 0x80) != 0; }
void BiosData::setKeptDisplayMemory(bool kept) {
    const uint8_t control = memory_.read8(at(kVideoControl));
    // Only bit 7 changes; the other bits of the control byte are kept.
    memory_.write8(at(kVideoControl), kept ? uint8_t(control | 0x80) : uint8_t(control & 0x7F));
}
uint16_t BiosData::columns() const { return memory_.read16(at(kColumns)); }
void BiosData::setColumns(uint16_t columns) { memory_.write16(at(kColumns), columns); }
void BiosData::setPageSize(uint16_t bytes) {
    memory_.write16(at(kPageSize), bytes);
    // A new page size also makes page 0 active, starting at offset 0, with the CRTC port at 3D4h.
    memory_.write16(at(kPageStart), 0);
    memory_.write8(at(kActivePage), 0);
    memory_.write16(at(kCrtcPort), 0x3D4);
}
void BiosData::setCharacterRows(uint8_t rows, uint8_t height) {
    // The row count is stored as rows minus one, so 25 rows are kept as 24.
    memory_.write8(at(kRowsMinusOne), uint8_t(rows - 1));
    memory_.write8(at(kCharacterHeight), height);
}

uint8_t BiosData::cursorColumn() const { return memory_.read8(at(kCursorPositions)); }
uint8_t BiosData::cursorRow() const { return memory_.read8(at(kCursorPositions + 1)); }
void BiosData::setCursor(uint8_t column, uint8_t row) {
    memory_.write8(at(kCursorPositions), column);
    memory_.write8(at(kCursorPositions + 1), row);
}
uint16_t BiosData::cursorShape() const { return memory_.read16(at(kCursorShape)); }
void BiosData::setCursorShape(uint16_t shape) { memory_.write16(at(kCursorShape), shape); }

uint32_t BiosData::tickCount() const {
    // The count is stored as two words, low at 6Ch and high at 6Eh; for example, 1800B0h is stored
    // as 00B0h and 0018h.
    return uint32_t(memory_.read16(at(kTickCount))) | (uint32_t(memory_.read16(at(kTickCount + 2))) << 16);
}
void BiosData::setTickCount(uint32_t ticks) {
    memory_.write16(at(kTickCount), uint16_t(ticks));
    memory_.write16(at(kTickCount + 2), uint16_t(ticks >> 16));
}

}  // namespace pc
