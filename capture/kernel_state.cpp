/*
 * Writes KernelState's defaults and keeps the at most two DOS offsets of the current-PSP word that
 * LocatePspWords finds.
 */
#include "capture/kernel_state.h"

namespace quilcap {

void KernelState::initialise() {
    for (uint16_t i = 0; i < kBytes; ++i) memory_.write8(base_ + i, 0);
    set(Word::KeepParagraphs, layout::kKeepParagraphs);
    set(Word::HotKeyScan, kHotKeyScan);
    set(Word::HotKeyMask, kHotKeyMask);
}

uint16_t KernelState::pspWordOffset(uint16_t index) const {
    // Any index other than 0 reads the second slot.
    return get(index == 0 ? Word::PspWordOffset0 : Word::PspWordOffset1);
}

void KernelState::appendPspWordOffset(uint16_t offset) {
    const uint16_t count = get(Word::PspWordCount);
    // A third offset is dropped: the count stays at 2 and both slots keep their values.
    if (count >= 2) return;
    set(count == 0 ? Word::PspWordOffset0 : Word::PspWordOffset1, offset);
    set(Word::PspWordCount, uint16_t(count + 1));
}

}  // namespace quilcap
