// The four hooks and the critical-error handler of a capture. Each decides in
// a few steps and chains to the previous handler at once when its event is
// not the hot key or no capture waits.
#include "capture/kernel_state.h"
#include "capture/resident_kernel.h"
#include "platform/pc/core/machine.h"

namespace quilcap {

namespace {

using Word = KernelState::Word;
using Far = KernelState::Far;

constexpr uint16_t kShiftState = 0x0017;  // in the BIOS data segment
constexpr uint16_t kKeyboardData = 0x60;
constexpr uint16_t kKeyboardControl = 0x61;
constexpr uint16_t kInterruptController = 0x20;
constexpr uint8_t kEndOfInterrupt = 0x20;
constexpr uint8_t kAcknowledgeBit = 0x80;

uint8_t inDos(pc::Machine& machine, const KernelState& state) {
    return machine.memory().read8(state.get(Far::InDosFlag));
}

}  // namespace

void KeyboardHook(pc::Machine& machine, pc::Registers& r, uint16_t segment) {
    KernelState state(machine.memory(), segment);
    auto chain = [&] { machine.callHandler(state.get(Far::PreviousKeyboard), r); };
    const uint8_t scan = machine.in(kKeyboardData);
    if (scan != state.get(Word::HotKeyScan)) return chain();
    const uint8_t shift = machine.memory().read8(pc::FarPtr{pc::kBiosDataSegment, kShiftState});
    if (state.get(Word::HotKeyOff) != 0) return chain();
    const uint16_t mask = state.get(Word::HotKeyMask);
    if ((shift & mask) != mask) return chain();

    // The hot key: acknowledge it to the keyboard interface and the interrupt
    // controller ourselves; neither the BIOS nor the program sees it.
    const uint8_t control = machine.in(kKeyboardControl);
    machine.out(kKeyboardControl, uint8_t(control | kAcknowledgeBit));
    machine.out(kKeyboardControl, control);
    machine.out(kInterruptController, kEndOfInterrupt);
    if (state.get(Word::CaptureActive) == 0) state.set(Word::CapturePending, 1);
}

void DiskHook(pc::Machine& machine, pc::Registers& r, uint16_t segment) {
    KernelState state(machine.memory(), segment);
    state.set(Word::DiskBusyCount, uint16_t(state.get(Word::DiskBusyCount) + 1));
    // Counted down however the call ends, so the count never stays up.
    struct Busy {
        KernelState& state;
        ~Busy() { state.set(Word::DiskBusyCount, uint16_t(state.get(Word::DiskBusyCount) - 1)); }
    } busy{state};

    const pc::Registers entered = r;
    machine.callHandler(state.get(Far::PreviousDisk), r);
    // AX, CX, DX and the whole flags word come back as the BIOS left them
    // (the carry flag and AH are its status); the rest as they came in.
    r.bx = entered.bx;
    r.si = entered.si;
    r.di = entered.di;
    r.bp = entered.bp;
    r.ds = entered.ds;
    r.es = entered.es;
}

void TimerHook(pc::Machine& machine, pc::Registers& r, uint16_t segment) {
    KernelState state(machine.memory(), segment);
    machine.callHandler(state.get(Far::PreviousTimer), r);
    if (state.get(Word::CapturePending) != 0 && inDos(machine, state) == 0 && state.get(Word::DiskBusyCount) == 0) {
        // From here on the controller passes further interrupts, during the capture too.
        machine.out(kInterruptController, kEndOfInterrupt);
        state.set(Word::CapturePending, 0);
        RunCapture(machine, segment);
    }
}

void IdleHook(pc::Machine& machine, pc::Registers& r, uint16_t segment) {
    KernelState state(machine.memory(), segment);
    machine.callHandler(state.get(Far::PreviousIdle), r);
    if (state.get(Word::CapturePending) != 0 && inDos(machine, state) != 0) {
        state.set(Word::CapturePending, 0);
        RunCapture(machine, segment);
    }
}

void IgnoreCriticalError(pc::Registers& r) { r.setAL(0); }

}  // namespace quilcap
