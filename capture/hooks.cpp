// The four hooks and the critical-error handler of a capture. Each decides in
// a few steps and chains to the previous handler at once when its event is
// not the hot key or no capture waits. The timer and idle hooks start a
// pending capture when captureMayRun says the moment is safe.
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

// Where a pending capture may be started from.
enum class Moment {
    TimerTick,  // INT 1Ch: the foreground may be anywhere
    DosIdle,    // INT 28h: DOS waits for a key inside a console call
};

// The safe-moment rule: whether a pending capture may run now. A capture
// makes DOS file calls and, through them, disk calls; DOS cannot take a call
// while it is inside one, and a disk call half done must not be entered.
//  - At a timer tick: only when DOS is inside no call (InDOS 0) and no disk
//    call is in progress.
//  - At DOS's idle call: DOS is inside a console call waiting for a key, and
//    says by the idle call that file calls may come meanwhile. The disk count
//    is not looked at: DOS makes the idle call only from that wait in the
//    foreground, which is inside no disk call, so the count is 0 there.
bool captureMayRun(pc::Machine& machine, const KernelState& state, Moment moment) {
    if (state.get(Word::CapturePending) == 0) return false;
    switch (moment) {
        case Moment::TimerTick: return inDos(machine, state) == 0 && state.get(Word::DiskBusyCount) == 0;
        case Moment::DosIdle: return inDos(machine, state) != 0;
    }
    return false;
}

// Cleared before the capture starts, so that it can never start twice.
void startPendingCapture(pc::Machine& machine, KernelState& state, uint16_t segment) {
    state.set(Word::CapturePending, 0);
    RunCapture(machine, segment);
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
    if (!captureMayRun(machine, state, Moment::TimerTick)) return;
    // From here on the controller passes further interrupts, during the capture too.
    machine.out(kInterruptController, kEndOfInterrupt);
    startPendingCapture(machine, state, segment);
}

void IdleHook(pc::Machine& machine, pc::Registers& r, uint16_t segment) {
    KernelState state(machine.memory(), segment);
    machine.callHandler(state.get(Far::PreviousIdle), r);
    // A software interrupt: no end of interrupt is owed here.
    if (captureMayRun(machine, state, Moment::DosIdle)) startPendingCapture(machine, state, segment);
}

void IgnoreCriticalError(pc::Registers& r) { r.setAL(0); }

}  // namespace quilcap
