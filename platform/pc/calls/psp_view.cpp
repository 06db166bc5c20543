/*
 * Lays out and reads a program segment prefix in machine memory, each field at its fixed offset
 * from segment × 16. initialise writes a whole prefix, and the accessors after it read or change
 * single fields. handle and setHandle reach the job file table through the far pointer at 34h
 * rather than at 18h directly, so a table placed elsewhere is followed.
 */
#include "platform/pc/calls/psp_view.h"

#include <algorithm>

namespace pc {

namespace {
constexpr uint16_t kTopOfMemory = 0x02;
constexpr uint16_t kTerminate = 0x0A;
constexpr uint16_t kBreak = 0x0E;
constexpr uint16_t kCritical = 0x12;
constexpr uint16_t kParent = 0x16;
constexpr uint16_t kJobFileTable = 0x18;
constexpr uint16_t kEnvironment = 0x2C;
constexpr uint16_t kJftSize = 0x32;
constexpr uint16_t kJftPointer = 0x34;
constexpr uint16_t kDosCall = 0x50;
constexpr uint16_t kFcb1 = 0x5C;
constexpr uint16_t kFcb2 = 0x6C;
}  // namespace

void PspView::initialise(const Setup& setup) {
    // The clear comes first, so every field not set below, such as each FCB's drive byte, reads as
    // zero.
    for (uint16_t i = 0; i < 0x100; ++i) memory_.write8(at(i), 0);
    memory_.write8(at(0), 0xCD);  // INT 20h
    memory_.write8(at(1), 0x20);
    memory_.write16(at(kTopOfMemory), setup.topOfMemory);
    memory_.writeFar(at(kTerminate), setup.terminateAddress);
    memory_.writeFar(at(kBreak), setup.breakHandler);
    memory_.writeFar(at(kCritical), setup.criticalHandler);
    memory_.write16(at(kParent), setup.parent);
    for (uint16_t i = 0; i < kHandleCount; ++i) memory_.write8(at(uint16_t(kJobFileTable + i)), kFreeHandle);
    memory_.write16(at(kEnvironment), setup.environment);
    memory_.write16(at(kJftSize), kHandleCount);
    memory_.writeFar(at(kJftPointer), FarPtr{segment_, kJobFileTable});
    memory_.write8(at(kDosCall), 0xCD);  // INT 21h; RETF
    memory_.write8(at(kDosCall + 1), 0x21);
    memory_.write8(at(kDosCall + 2), 0xCB);
    for (uint16_t fcb : {kFcb1, kFcb2}) {
        // Only the 11 name bytes after each FCB's drive byte are blanked with spaces.
        for (uint16_t i = 1; i <= 11; ++i) memory_.write8(at(uint16_t(fcb + i)), ' ');
    }
    setCommandTail("");
}

uint16_t PspView::topOfMemory() const { return memory_.read16(at(kTopOfMemory)); }
uint16_t PspView::parent() const { return memory_.read16(at(kParent)); }
void PspView::setParent(uint16_t segment) { memory_.write16(at(kParent), segment); }
uint16_t PspView::environment() const { return memory_.read16(at(kEnvironment)); }
void PspView::setEnvironment(uint16_t segment) { memory_.write16(at(kEnvironment), segment); }
FarPtr PspView::terminateAddress() const { return memory_.readFar(at(kTerminate)); }
FarPtr PspView::breakHandler() const { return memory_.readFar(at(kBreak)); }
FarPtr PspView::criticalHandler() const { return memory_.readFar(at(kCritical)); }

// The size word is clamped to FFh so that it fits the byte returned.
uint8_t PspView::handleCount() const { return uint8_t(std::min<uint16_t>(memory_.read16(at(kJftSize)), 0xFF)); }

uint8_t PspView::handle(uint16_t number) const {
    if (number >= handleCount()) return kFreeHandle;
    const FarPtr table = memory_.readFar(at(kJftPointer));
    return memory_.read8(table + number);
}

void PspView::setHandle(uint16_t number, uint8_t systemFile) {
    if (number >= handleCount()) return;
    const FarPtr table = memory_.readFar(at(kJftPointer));
    memory_.write8(table + number, systemFile);
}

void PspView::setCommandTail(std::string_view tail) {
    const size_t length = std::min(tail.size(), kMaxTail);
    memory_.write8(at(kTailOffset), uint8_t(length));
    for (size_t i = 0; i < length; ++i) memory_.write8(at(uint16_t(kTailOffset + 1 + i)), uint8_t(tail[i]));
    // Example: "abc" gives length 3 at 80h, the text at 81h..83h and CR at 84h. At the 126-byte
    // limit the CR lands at FFh, the prefix's last byte.
    memory_.write8(at(uint16_t(kTailOffset + 1 + length)), '\r');
}

std::string PspView::commandTail() const {
    // A length byte above 126 is clamped, and the trailing CR is not returned.
    const size_t length = std::min<size_t>(memory_.read8(at(kTailOffset)), kMaxTail);
    std::string tail;
    for (size_t i = 0; i < length; ++i) tail.push_back(char(memory_.read8(at(uint16_t(kTailOffset + 1 + i)))));
    return tail;
}

}  // namespace pc
