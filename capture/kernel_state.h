// KernelState: the resident kernel's record in the program's data segment,
// as a typed view over the PC's memory, so that all of the resident copy's
// state lives inside its own block. Every field is a 16-bit word or a far
// address (segment and offset).
#pragma once

#include <cstdint>

#include "capture/resident_layout.h"
#include "platform/pc/core/memory.h"

namespace quilcap {

class KernelState {
public:
    // Words, by their offset in the record.
    enum class Word : uint16_t {
        // configuration, fixed in the initialised data
        KeepParagraphs = 0x00,
        HotKeyScan = 0x02,
        HotKeyMask = 0x04,
        // state, 0 when the program starts
        HotKeyOff = 0x06,
        CapturePending = 0x08,
        CaptureActive = 0x0A,
        DiskBusyCount = 0x0C,
        RequestVector = 0x0E,
        PspWordCount = 0x10,
        PspWordOffset0 = 0x12,
        PspWordOffset1 = 0x14,
        // recorded at installation
        OwnPsp = 0x16,
        OwnStackSegment = 0x18,
        PrivateStackTop = 0x1A,
        // recorded for the length of one capture
        SavedBreakState = 0x1C,
        InterruptedPsp = 0x1E,
    };
    enum class Far : uint16_t {
        InDosFlag = 0x20,
        OwnDta = 0x24,
        PreviousKeyboard = 0x28,  // INT 09h
        PreviousDisk = 0x2C,      // INT 13h
        PreviousTimer = 0x30,     // INT 1Ch
        PreviousIdle = 0x34,      // INT 28h
        SavedStack = 0x38,
        SavedCriticalError = 0x3C,
        SavedDta = 0x40,
    };
    static constexpr uint16_t kBytes = 0x44;

    static constexpr uint16_t kHotKeyScan = 0x14;    // the make code of T
    static constexpr uint16_t kHotKeyMask = 0x0004;  // Ctrl held

    KernelState(pc::Memory& memory, uint16_t dataSegment) : memory_(memory), base_{dataSegment, layout::kKernelState} {}

    // The initialised data: configuration set, every state field 0.
    void initialise();

    uint16_t get(Word field) const { return memory_.read16(base_ + uint16_t(field)); }
    void set(Word field, uint16_t value) { memory_.write16(base_ + uint16_t(field), value); }
    pc::FarPtr get(Far field) const { return memory_.readFar((base_ + uint16_t(field)).linear()); }
    void set(Far field, pc::FarPtr value) { memory_.writeFar((base_ + uint16_t(field)).linear(), value); }

    uint16_t pspWordOffset(uint16_t index) const;
    void appendPspWordOffset(uint16_t offset);

private:
    pc::Memory& memory_;
    pc::FarPtr base_;
};

}  // namespace quilcap
