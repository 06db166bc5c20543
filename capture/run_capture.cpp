// One capture with the resident copy's own context: its private stack, its
// INT 24h handler that ignores errors, Ctrl-Break checking off, its DTA and
// its PSP; afterwards everything of the interrupted program comes back. What
// is saved for the length of the capture is kept in KernelState.
#include "capture/capture_screen.h"
#include "capture/kernel_state.h"
#include "capture/resident_kernel.h"
#include "capture/resident_layout.h"
#include "platform/pc/calls/int21.h"
#include "platform/pc/core/machine.h"

namespace quilcap {

namespace {

using Word = KernelState::Word;
using Far = KernelState::Far;

constexpr uint8_t kCriticalError = 0x24;

pc::FarPtr dosWord(const KernelState& state, uint16_t index) {
    return pc::FarPtr{state.get(Far::InDosFlag).segment, state.pspWordOffset(index)};
}

void writePspWords(pc::Machine& machine, const KernelState& state, uint16_t psp) {
    for (uint16_t i = 0; i < state.get(Word::PspWordCount); ++i) machine.memory().write16(dosWord(state, i), psp);
}

}  // namespace

void RunCapture(pc::Machine& machine, uint16_t segment) {
    KernelState state(machine.memory(), segment);
    state.set(Word::CaptureActive, 1);

    machine.cli();
    state.set(Far::SavedStack, machine.stack());
    machine.setStack(pc::FarPtr{state.get(Word::OwnStackSegment), state.get(Word::PrivateStackTop)});
    machine.sti();

    state.set(Far::SavedCriticalError, pc::int21::getVector(machine, kCriticalError));
    pc::int21::setVector(machine, kCriticalError, pc::FarPtr{segment, layout::kIgnoreCriticalError});
    state.set(Word::SavedBreakState, pc::int21::getBreakChecking(machine));
    pc::int21::setBreakChecking(machine, 0);
    state.set(Far::SavedDta, pc::int21::getDta(machine));
    pc::int21::setDta(machine, state.get(Far::OwnDta));
    EnterOwnPsp(machine, segment);

    CaptureScreen(machine, segment);

    LeaveOwnPsp(machine, segment);
    pc::int21::setDta(machine, state.get(Far::SavedDta));
    pc::int21::setVector(machine, kCriticalError, state.get(Far::SavedCriticalError));
    pc::int21::setBreakChecking(machine, uint8_t(state.get(Word::SavedBreakState)));

    machine.cli();
    machine.setStack(state.get(Far::SavedStack));
    machine.sti();
    state.set(Word::CaptureActive, 0);
}

void EnterOwnPsp(pc::Machine& machine, uint16_t segment) {
    KernelState state(machine.memory(), segment);
    if (state.get(Word::PspWordCount) == 0) return;
    state.set(Word::InterruptedPsp, machine.memory().read16(dosWord(state, 0)));
    writePspWords(machine, state, state.get(Word::OwnPsp));
}

void LeaveOwnPsp(pc::Machine& machine, uint16_t segment) {
    KernelState state(machine.memory(), segment);
    writePspWords(machine, state, state.get(Word::InterruptedPsp));
}

}  // namespace quilcap
