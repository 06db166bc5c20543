// Finding a resident copy, going resident, the PSP words, and requests:
// HandleRequest, SafeRemove and RemoveResidentCopy.
#include "capture/resident_kernel.h"

#include "capture/kernel_state.h"
#include "capture/resident_layout.h"
#include "platform/pc/calls/int21.h"
#include "platform/pc/calls/mcb_view.h"
#include "platform/pc/calls/psp_view.h"
#include "platform/pc/core/machine.h"

namespace quilcap {

namespace {

using Word = KernelState::Word;
using Far = KernelState::Far;

constexpr uint8_t kFirstUserVector = 0x60;
constexpr uint8_t kLastUserVector = 0x67;

pc::FarPtr entry(uint16_t segment, uint16_t offset) { return pc::FarPtr{segment, offset}; }

void installHandler(pc::Machine& machine, uint16_t segment, uint16_t offset, const char* name,
                    void (*handler)(pc::Machine&, pc::Registers&, uint16_t)) {
    machine.installNative(
        entry(segment, offset), [segment, handler](pc::Machine& m, pc::Registers& r) { handler(m, r, segment); },
        std::string("QUILCAP ") + name);
}

// The four hooks, in the one order in which GoResident saves and sets them,
// SafeRemove reads them and RemoveResidentCopy puts the previous handlers back.
struct Hook {
    uint8_t vector;
    uint16_t entryOffset;
    Far previous;
};
constexpr Hook kHooks[] = {
    {0x09, layout::kKeyboardHook, Far::PreviousKeyboard},
    {0x13, layout::kDiskHook, Far::PreviousDisk},
    {0x1C, layout::kTimerHook, Far::PreviousTimer},
    {0x28, layout::kIdleHook, Far::PreviousIdle},
};

}  // namespace

void LoadProgramImage(pc::Machine& machine, uint16_t segment) {
    pc::Memory& memory = machine.memory();
    for (size_t i = 0; i < layout::ResidencySignature.size(); ++i) {
        memory.write8(entry(segment, uint16_t(layout::kSignature + i)), uint8_t(layout::ResidencySignature[i]));
    }
    memory.write8(entry(segment, uint16_t(layout::kSignature + layout::ResidencySignature.size())), 0);
    KernelState(memory, segment).initialise();
    memory.write16(entry(segment, layout::kCaptureStream), layout::kNoStream);

    installHandler(machine, segment, layout::kHandleRequest, "HandleRequest", HandleRequest);
    installHandler(machine, segment, layout::kKeyboardHook, "KeyboardHook", KeyboardHook);
    installHandler(machine, segment, layout::kDiskHook, "DiskHook", DiskHook);
    installHandler(machine, segment, layout::kTimerHook, "TimerHook", TimerHook);
    installHandler(machine, segment, layout::kIdleHook, "IdleHook", IdleHook);
    machine.installNative(
        entry(segment, layout::kIgnoreCriticalError), [](pc::Machine&, pc::Registers& r) { IgnoreCriticalError(r); },
        "QUILCAP IgnoreCriticalError");
}

uint8_t FindResidentCopy(pc::Machine& machine, uint16_t segment) {
    pc::Memory& memory = machine.memory();
    uint8_t freeVector = 0;
    for (int v = kFirstUserVector; v <= kLastUserVector; ++v) {
        const pc::FarPtr vector = pc::int21::getVector(machine, uint8_t(v));
        if (vector.isNull()) {
            if (freeVector == 0) freeVector = uint8_t(v);
            continue;
        }
        bool matches = true;
        for (uint16_t i = 0; i < layout::ResidencySignature.size(); ++i) {
            const auto at = uint16_t(layout::kSignature + i);
            if (memory.read8(pc::FarPtr{vector.segment, at}) != memory.read8(entry(segment, at))) matches = false;
        }
        if (matches) return uint8_t(v);
    }
    if (freeVector != 0) {
        KernelState(memory, segment).set(Word::RequestVector, freeVector);
        pc::int21::setVector(machine, freeVector, entry(segment, layout::kHandleRequest));
    }
    return 0;
}

// DOS keeps the current PSP's segment in one or two words of its data and
// says nowhere which. They are found by writing and watching: a word that
// holds our PSP and follows when 50h makes another segment current is one
// of them; a word that only happens to hold the same value stays as it is.
// This is sound because
//  - 50h stores the segment and checks nothing, so OwnPsp + 1, which names no
//    program, can be current for the moment of one look, and OwnPsp is made
//    current again straight after: the search leaves DOS as it found it;
//  - nothing of this program runs under the borrowed value, and a program
//    that acts at interrupt time sets its own PSP and puts back what it
//    found, as EnterOwnPsp and LeaveOwnPsp do;
//  - DOS's data lies below the memory it hands out, so the search stops at
//    the first memory control block and reads no program's memory; words
//    at odd offsets are tried as well, since DOS's data is not word-aligned.
void LocatePspWords(pc::Machine& machine, uint16_t segment) {
    pc::Memory& memory = machine.memory();
    KernelState state(memory, segment);
    const uint16_t ownPsp = pc::int21::getCurrentPsp(machine);
    state.set(Word::OwnPsp, ownPsp);
    const uint16_t firstMcb = pc::int21::firstMemoryBlock(machine);
    const uint16_t dosSegment = state.get(Far::InDosFlag).segment;
    for (uint32_t o = 0; state.get(Word::PspWordCount) < 2 && o <= 0xFFFF &&
                         (uint32_t(dosSegment) << 4) + o < (uint32_t(firstMcb) << 4);
         ++o) {
        const pc::FarPtr word{dosSegment, uint16_t(o)};
        if (memory.read16(word) != ownPsp) continue;
        pc::int21::setCurrentPsp(machine, uint16_t(ownPsp + 1));
        if (memory.read16(word) == uint16_t(ownPsp + 1)) state.appendPspWordOffset(uint16_t(o));
        pc::int21::setCurrentPsp(machine, ownPsp);
    }
}

void GoResident(pc::Machine& machine, uint16_t segment, pc::FarPtr divideErrorAtStart) {
    KernelState state(machine.memory(), segment);
    state.set(Word::OwnStackSegment, machine.stack().segment);
    state.set(Far::InDosFlag, pc::int21::inDosAddress(machine));
    state.set(Far::OwnDta, pc::int21::getDta(machine));
    LocatePspWords(machine, segment);
    for (const Hook& hook : kHooks) state.set(hook.previous, pc::int21::getVector(machine, hook.vector));
    for (const Hook& hook : kHooks) pc::int21::setVector(machine, hook.vector, entry(segment, hook.entryOffset));
    // An offset in the data segment, which begins after the PSP.
    const uint32_t blockEnd = uint32_t(state.get(Word::KeepParagraphs) - pc::PspView::kParagraphs) * 16;
    state.set(Word::PrivateStackTop, uint16_t(blockEnd - layout::kStackTopBelowBlockEnd));
    pc::int21::setVector(machine, 0x00, divideErrorAtStart);
    pc::int21::keepResident(machine, 0, state.get(Word::KeepParagraphs));
}

void HandleRequest(pc::Machine& machine, pc::Registers& r, uint16_t segment) {
    const pc::Registers entered = r;
    KernelState state(machine.memory(), segment);
    switch (r.ax) {
        case kRequestRemove: SafeRemove(machine, segment); break;
        case kRequestHotKeyOn: state.set(Word::HotKeyOff, 0); break;
        case kRequestHotKeyOff: state.set(Word::HotKeyOff, 1); break;
        default: break;
    }
    r = entered;
}

void SafeRemove(pc::Machine& machine, uint16_t segment) {
    bool first = true;
    for (const Hook& hook : kHooks) {
        if (pc::int21::getVector(machine, hook.vector) != entry(segment, hook.entryOffset)) first = false;
    }
    if (first) {
        RemoveResidentCopy(machine, segment);
    } else {
        KernelState(machine.memory(), segment).set(Word::HotKeyOff, 1);
    }
}

void RemoveResidentCopy(pc::Machine& machine, uint16_t segment) {
    pc::Memory& memory = machine.memory();
    KernelState state(memory, segment);

    EnterOwnPsp(machine, segment);
    const uint16_t stream = memory.read16(entry(segment, layout::kCaptureStream));
    if (stream != layout::kNoStream) {
        pc::int21::closeFile(machine, stream);
        memory.write16(entry(segment, layout::kCaptureStream), layout::kNoStream);
    }
    LeaveOwnPsp(machine, segment);

    for (const Hook& hook : kHooks) pc::int21::setVector(machine, hook.vector, state.get(hook.previous));
    if (const uint16_t vector = state.get(Word::RequestVector); vector != 0) {
        pc::int21::setVector(machine, uint8_t(vector), pc::FarPtr{});
    }

    pc::McbView block(memory, pc::int21::firstMemoryBlock(machine));
    const uint16_t ownPsp = state.get(Word::OwnPsp);
    // The walk ends at the first block that is not 'M': the last block is never looked at.
    while (block.type() == pc::McbView::kMiddle) {
        const pc::McbView next = block.next();
        if (block.owner() == ownPsp) pc::int21::freeMemory(machine, block.blockSegment());
        block = next;
    }
}

}  // namespace quilcap
