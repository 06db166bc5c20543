// The resident kernel: which keys are the hot key, when a capture may run,
// the context it runs in, removal and what it gives back.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "capture/capture_program.h"
#include "capture/resident_kernel.h"
#include "capture/resident_layout.h"
#include "platform/pc/bios/keyboard.h"
#include "platform/pc/calls/dos_text.h"
#include "platform/pc/calls/int13.h"
#include "platform/pc/calls/int21.h"
#include "platform/pc/calls/mcb_view.h"
#include "platform/pc/calls/psp_view.h"
#include "platform/pc/calls/user_interrupt.h"
#include "platform/pc/core/timer.h"
#include "tests/capture/quilcap_fixture.h"
#include "tests/support/memory_chain.h"

namespace quiltest {
namespace {

using Word = quilcap::KernelState::Word;
using Far = quilcap::KernelState::Far;

// A free place for the test's own handlers.
constexpr pc::FarPtr kOther{0x9D00, 0x0000};

// Lets time pass up to 50 microseconds before the next timer tick.
void ToJustBeforeATick(pc::Machine& m) {
    // into is how far the clock has run past the last tick, so advancing by kTickMicros minus into
    // minus 50 stops 50 us short of the next one; with ticks 1000 us apart and the clock at 2300,
    // into is 300 and the clock moves 650 to 2950, leaving the next tick at 3000.
    const uint64_t into = m.nowMicros() % pc::Timer::kTickMicros;
    m.advanceMicros(pc::Timer::kTickMicros - into - 50);
}

// 32 KiB through DOS: sixty-four disk calls.
void WriteAFile(pc::Machine& m) {
    // The name sits at offset 0 of segment 0x9C00 and the data is taken from offset 0x100 of the
    // same segment, so the 0x8000 bytes written are whatever that memory holds.
    const pc::FarPtr name = pc::writeAsciz(m.memory(), {0x9C00, 0}, "BIG.DAT");
    const auto file = pc::int21::createFile(m, name);
    // An ASSERT inside a void helper returns only from the helper: on failure the write and close
    // are skipped, and the calling test goes on.
    ASSERT_TRUE(file.ok());
    pc::int21::writeFile(m, file.value, {0x9C00, 0x100}, 0x8000);
    pc::int21::closeFile(m, file.value);
}

// One resident copy serves all six cases, and captures_ is cleared before each; a key counts as
// having reached the program when DOS still reports it waiting after Idle.
TEST_F(QuilcapTest, TheHotKeyIsCtrlTWhateverElseIsHeld) {
    ASSERT_EQ(Run("QUILCAP"), 0);
    struct Case {
        const char* key;
        bool captures;
    };
    // Ctrl with T captures whether Alt or Shift is also held; T alone, Alt with T and Ctrl with
    // another letter all pass through.
    for (const Case c : {Case{"ctrl+t", true}, Case{"ctrl+alt+t", true}, Case{"ctrl+shift+t", true}, Case{"t", false},
                         Case{"alt+t", false}, Case{"ctrl+y", false}}) {
        SCOPED_TRACE(c.key);
        captures_.clear();
        bool reachedTheProgram = false;
        RunApp([&](pc::Machine& m) {
            ShowPicture(m, 1);
            Press(m, c.key);
            Idle(m);
            // A captured key must be swallowed, so keyWaiting is expected to be the opposite of
            // captures; the loop below empties the buffer so that no key is left for the next
            // case.
            reachedTheProgram = pc::int21::keyWaiting(m);
            while (pc::int21::keyWaiting(m)) pc::int21::readKeyNoEcho(m);
        });
        EXPECT_EQ(captures_.size(), c.captures ? 1u : 0u);
        EXPECT_EQ(reachedTheProgram, !c.captures);
    }
}

// Only the release of T arrives while Ctrl is down, so the kernel must react to the press alone;
// the shift state is read while Ctrl is still held to show that the BIOS keyboard handler kept
// receiving the scan codes.
TEST_F(QuilcapTest, TheReleaseOfTWithCtrlHeldStartsNothing) {
    ASSERT_EQ(Run("QUILCAP"), 0);
    uint8_t shiftAfter = 0xFF;
    RunApp([&](pc::Machine& m) {
        ShowPicture(m, 1);
        pc::Keyboard& keyboard = pc::Keyboard::of(m);
        keyboard.hostScanCode(0x1D);  // Ctrl down
        keyboard.hostScanCode(0x94);  // T up
        Idle(m);
        shiftAfter = keyboard.shiftState();
        keyboard.hostScanCode(0x9D);  // Ctrl up
        Idle(m);
    });
    EXPECT_TRUE(captures_.empty());
    // Bit 0x04 of the BIOS shift state is Ctrl; it stays set only if the Ctrl press reached the
    // BIOS.
    EXPECT_EQ(shiftAfter & 0x04, 0x04) << "the BIOS kept seeing the keys";
}

// The spy presses Ctrl-T once, the first time a video call with AH 0Fh arrives while CaptureActive
// is set, so the second hot key lands in the middle of a capture; it must start no second capture,
// leave nothing pending and leave no key in the buffer.
TEST_F(QuilcapTest, CtrlTDuringACaptureIsSwallowed) {
    ASSERT_EQ(Run("QUILCAP"), 0);
    bool pressed = false;
    const pc::FarPtr video = machine_.vector(0x10);
    // The old vector is captured by value so that the spy can chain to it, and the spy's code is
    // placed at kOther, away from the kernel's memory.
    machine_.setVector(0x10, machine_.installNative(
                                 kOther,
                                 [&, video](pc::Machine& m, pc::Registers& r) {
                                     if (r.ah() == 0x0F && !pressed && State().get(Word::CaptureActive) != 0) {
                                         pressed = true;
                                         Press(m);
                                     }
                                     // Chaining after the press keeps the real video answer, so
                                     // the capture itself sees no change.
                                     m.callHandler(video, r);
                                 },
                                 "test key in a capture"));
    bool keyLeft = true;
    RunApp([&](pc::Machine& m) {
        ShowPicture(m, 1);
        Press(m);
        Idle(m, 500);
        keyLeft = pc::int21::keyWaiting(m);
    });
    EXPECT_TRUE(pressed);
    EXPECT_EQ(captures_.size(), 1u);
    EXPECT_EQ(State().get(Word::CapturePending), 0);
    EXPECT_FALSE(keyLeft);
}

// The second run sends WAIT to the copy already resident, which turns the hot key off; after that,
// Ctrl-T goes into the keyboard buffer as an ordinary character.
TEST_F(QuilcapTest, WithTheHotKeyOffCtrlTReachesTheProgram) {
    ASSERT_EQ(Run("QUILCAP"), 0);
    ASSERT_EQ(Run("QUILCAP WAIT"), 0);
    uint8_t key = 0;
    RunApp([&](pc::Machine& m) {
        ShowPicture(m, 1);
        Press(m);
        Idle(m);
        key = pc::int21::readKeyNoEcho(m);
    });
    EXPECT_TRUE(captures_.empty());
    EXPECT_EQ(key, 0x14);  // Ctrl-T
}

// The clock is set 50 us before a tick, and the hot key is taken during the disk writes of the DOS
// call, so the tick falls inside the call and finds DOS busy; the capture stays pending until a
// tick after the call finds DOS idle, and it then runs with both inDos and diskBusy at zero.
TEST_F(QuilcapTest, CtrlTInsideADosCallWaitsForATickThatFindsDosIdle) {
    ASSERT_EQ(Run("QUILCAP"), 0);
    uint16_t pendingAfterTheCall = 0;
    // 9 matches neither outcome the test expects, so a value never overwritten fails the check.
    size_t capturesDuringTheCall = 9;
    RunApp([&](pc::Machine& m) {
        ShowPicture(m, 1);
        ToJustBeforeATick(m);
        Press(m);  // taken at the first safe point inside the call
        WriteAFile(m);
        pendingAfterTheCall = State().get(Word::CapturePending);
        capturesDuringTheCall = captures_.size();
        Idle(m);
    });
    EXPECT_EQ(capturesDuringTheCall, 0u) << "a tick came inside the call and found DOS busy";
    EXPECT_EQ(pendingAfterTheCall, 1);
    ASSERT_EQ(captures_.size(), 1u);
    EXPECT_EQ(captures_[0].inDos, 0);
    EXPECT_EQ(captures_[0].diskBusy, 0);
    EXPECT_EQ(HostFile("QUILTON.SCR"), ExpectedScreen(1));
}

// The hot key is consumed at a safe point first; the disk reset is then made straight through INT
// 13h, with DOS not involved, and the tick that falls inside it must still start nothing, because
// the kernel's disk hook has raised DiskBusyCount. The capture runs later, during Idle.
TEST_F(QuilcapTest, ATickDuringADiskCallMadeOutsideDosStartsNothing) {
    ASSERT_EQ(Run("QUILCAP"), 0);
    size_t capturesDuringTheCall = 9;
    uint16_t busyInside = 0;
    RunApp([&](pc::Machine& m) {
        ShowPicture(m, 1);
        Press(m);
        pc::int21::keyWaiting(m);  // a safe point: the hot key is taken, and DOS is idle again
        // A disk that takes its time: the kernel's previous INT 13h handler
        // answers after 200 us with interrupts enabled, and a tick falls inside.
        const pc::FarPtr bios = State().get(Far::PreviousDisk);
        State().set(Far::PreviousDisk, m.installNative(
                                           kOther,
                                           [&, bios](pc::Machine& machine, pc::Registers& r) {
                                               busyInside = State().get(Word::DiskBusyCount);
                                               machine.callHandler(bios, r);
                                               // Interrupts are enabled before time is advanced, so
                                               // the timer tick is delivered in the middle of the
                                               // disk call and not after it returns.
                                               machine.sti();
                                               machine.advanceMicros(200);
                                           },
                                           "test slow disk"));
        ToJustBeforeATick(m);
        pc::int13::reset(m, 0x80);
        capturesDuringTheCall = captures_.size();
        Idle(m);
    });
    EXPECT_EQ(busyInside, 1);
    EXPECT_EQ(capturesDuringTheCall, 0u);
    EXPECT_EQ(captures_.size(), 1u);
}

// The host script supplies Escape later so that the read can end; the capture is taken from the
// idle interrupt while DOS waits in the console read, so inDos is nonzero, and the read still
// returns Escape, 0x1B.
TEST_F(QuilcapTest, AProgramWaitingForAKeyIsCapturedFromTheIdleCall) {
    ASSERT_EQ(Run("QUILCAP"), 0);
    host_.observe([](pc::Machine&) {}).key("esc");
    uint8_t key = 0;
    RunApp([&](pc::Machine& m) {
        ShowPicture(m, 5);
        Press(m);
        key = pc::int21::readKeyNoEcho(m);  // DOS idles in the read: INT 28h
    });
    ASSERT_EQ(captures_.size(), 1u);
    EXPECT_NE(captures_[0].inDos, 0) << "inside the console read";
    EXPECT_EQ(key, 0x1B) << "the interrupted read goes on";
    EXPECT_EQ(HostFile("QUILTON.SCR"), ExpectedScreen(5));
}

// The script types a, b, Ctrl-T, c and Enter; the buffer's first byte is the maximum length (20),
// DOS returns the count in the second, and the text starts at the third. The line must read "abc":
// Ctrl-T never enters it, and the capture leaves the half-typed line intact.
TEST_F(QuilcapTest, ALineBeingTypedStaysWholeThroughACaptureFromTheIdleCall) {
    ASSERT_EQ(Run("QUILCAP"), 0);
    host_.key("a").key("b").key("ctrl+t").observe([](pc::Machine&) {}).key("c").key("enter");
    std::string line;
    RunApp([&](pc::Machine& m) {
        ShowPicture(m, 6);
        const pc::FarPtr buffer{0x9C00, 0};
        m.memory().write8(buffer, 20);
        pc::int21::bufferedInput(m, buffer);
        line = pc::readAsciz(m.memory(), buffer + 2, m.memory().read8(buffer + 1));
    });
    ASSERT_EQ(captures_.size(), 1u);
    EXPECT_NE(captures_[0].inDos, 0);
    EXPECT_EQ(line, "abc");
    EXPECT_EQ(HostFile("QUILTON.SCR"), ExpectedScreen(6));
}

// The request to turn the hot key off arrives through the user interrupt 0x60 while a capture is
// pending; it sets HotKeyOff but does not cancel the capture already queued.
TEST_F(QuilcapTest, WaitSentWhileACaptureIsPendingStillCaptures) {
    ASSERT_EQ(Run("QUILCAP"), 0);
    RunApp([&](pc::Machine& m) {
        ShowPicture(m, 1);
        Press(m);
        WriteAFile(m);  // taken inside DOS: pending, not yet run
        ASSERT_EQ(State().get(Word::CapturePending), 1);
        pc::callUserInterrupt(m, 0x60, quilcap::kRequestHotKeyOff);
        Idle(m);
    });
    EXPECT_EQ(State().get(Word::HotKeyOff), 1);
    EXPECT_EQ(captures_.size(), 1u);
}

// Before the hot key, the program's DTA, break checking and INT 24h vector are set to values of
// its own. The spy records the context during the capture, where each must be the kernel's own;
// afterwards the program's context must come back unchanged.
TEST_F(QuilcapTest, ACaptureRunsInItsOwnContextAndGivesTheProgramItsOwnBack) {
    ASSERT_EQ(Run("QUILCAP"), 0);
    const uint16_t segment = ResidentSegment();
    struct Context {
        uint16_t psp = 0;
        pc::FarPtr dta, critical, stack;
        uint8_t breakChecking = 0;
        // The defaulted comparison checks all five fields, member by member, for after == before.
        bool operator==(const Context&) const = default;
    };
    // The braced values follow the field order: PSP, DTA, critical-error vector, stack, break
    // checking.
    auto contextOf = [](pc::Machine& m) {
        return Context{pc::int21::getCurrentPsp(m), pc::int21::getDta(m), pc::int21::getVector(m, 0x24), m.stack(),
                       pc::int21::getBreakChecking(m)};
    };
    std::vector<Context> inside;
    const pc::FarPtr video = machine_.vector(0x10);
    machine_.setVector(0x10, machine_.installNative(
                                 kOther,
                                 [&, video](pc::Machine& m, pc::Registers& r) {
                                     if (r.ah() == 0x0F && State().get(Word::CaptureActive) != 0)
                                         inside.push_back(contextOf(m));
                                     m.callHandler(video, r);
                                 },
                                 "test context spy"));
    Context before, after;
    RunApp([&](pc::Machine& m) {
        pc::int21::setDta(m, {0x9C00, 0x40});
        pc::int21::setBreakChecking(m, 1);
        pc::int21::setVector(m, 0x24, {0x9C00, 0});
        ShowPicture(m, 1);
        before = contextOf(m);
        Press(m);
        Idle(m);
        after = contextOf(m);
    });
    ASSERT_EQ(inside.size(), 1u);
    const quilcap::KernelState state = State();
    EXPECT_EQ(inside[0].psp, state.get(Word::OwnPsp));
    EXPECT_EQ(inside[0].dta, state.get(Far::OwnDta));
    EXPECT_EQ(inside[0].critical, (pc::FarPtr{segment, quilcap::layout::kIgnoreCriticalError}));
    EXPECT_EQ(inside[0].breakChecking, 0);
    EXPECT_EQ(inside[0].stack.segment, state.get(Word::OwnStackSegment));
    // An offset below PrivateStackTop shows that the capture is running on the private stack, with
    // something already pushed onto it.
    EXPECT_LT(inside[0].stack.offset, state.get(Word::PrivateStackTop));
    EXPECT_EQ(state.get(Word::PrivateStackTop), 15488);
    EXPECT_TRUE(after == before);
    EXPECT_EQ(state.get(Word::PspWordCount), 2) << "both words where DOS keeps the current PSP";
}

// The fake BIOS is installed before QUILCAP runs, so the kernel's hook chains to it. AX, CX, DX
// and the flags must come back as the BIOS left them, with the carry kept; BX, SI, DI, BP, DS and
// ES keep the caller's values even though the BIOS overwrote them.
TEST_F(QuilcapTest, TheDiskHookGivesBackWhatTheBiosReturnsAndNothingElse) {
    // A BIOS that changes every register and sets the carry flag.
    uint16_t busyInside = 0;
    machine_.setVector(0x13, machine_.installNative(
                                 kOther,
                                 [&](pc::Machine&, pc::Registers& r) {
                                     // Before a copy is resident there is no KernelState to read,
                                     // so disk calls made during installation record 0.
                                     busyInside = ResidentSegment() == 0 ? 0 : State().get(Word::DiskBusyCount);
                                     r = pc::Registers{};
                                     r.ax = 0x0A01, r.bx = 0xBBBB, r.cx = 0xCCCC, r.dx = 0xDDDD;
                                     r.si = r.di = r.bp = r.ds = r.es = 0xEEEE;
                                     r.flags = pc::flag::Carry;
                                 },
                                 "test disk BIOS"));
    ASSERT_EQ(Run("QUILCAP"), 0);
    // The register contract of a hook is what is tested: the registers are built by hand.
    pc::Registers call;
    call.ax = 0x0201, call.bx = 0x1111, call.cx = 0x2222, call.dx = 0x3333;
    call.si = 0x4444, call.di = 0x5555, call.bp = 0x6666, call.ds = 0x7777, call.es = 0x8888;
    machine_.interrupt(0x13, call);
    EXPECT_EQ(busyInside, 1);
    EXPECT_EQ(State().get(Word::DiskBusyCount), 0);
    EXPECT_EQ(std::tie(call.ax, call.cx, call.dx, call.flags),
              std::make_tuple(uint16_t(0x0A01), uint16_t(0xCCCC), uint16_t(0xDDDD), uint16_t(pc::flag::Carry)));
    EXPECT_EQ(std::tie(call.bx, call.si, call.di, call.bp, call.ds, call.es),
              std::make_tuple(uint16_t(0x1111), uint16_t(0x4444), uint16_t(0x5555), uint16_t(0x6666), uint16_t(0x7777),
                              uint16_t(0x8888)));
}

// The six vectors are read in a fixed order, so the before and after lists compare element by
// element.
std::vector<pc::FarPtr> VectorsOf(pc::Machine& m) {
    std::vector<pc::FarPtr> vectors;
    for (int v : {0x00, 0x09, 0x13, 0x1C, 0x28, 0x60}) vectors.push_back(m.vector(uint8_t(v)));
    return vectors;
}

// The chain is first checked to have changed, so the later equality shows a real removal and not
// an install that did nothing.
TEST_F(QuilcapTest, QuitGivesBackEveryBlockAndVector) {
    const std::vector<MemoryBlock> chainBefore = MemoryChain(machine_);
    const std::vector<pc::FarPtr> vectorsBefore = VectorsOf(machine_);
    ASSERT_EQ(Run("QUILCAP"), 0);
    ASSERT_NE(MemoryChain(machine_), chainBefore);
    ASSERT_EQ(Run("QUILCAP QUIT"), 0);
    EXPECT_EQ(ResidentSegment(), 0);
    EXPECT_EQ(MemoryChain(machine_), chainBefore);
    EXPECT_EQ(VectorsOf(machine_), vectorsBefore);
}

// MemoryChain gives the segment of each control block; the block it heads starts one paragraph
// later, hence segment + 1 here and environment - 1 for the environment's control block. Exactly
// two blocks must remain, the environment first and then the program's own, at kProgramParagraphs.
TEST_F(QuilcapTest, WhatStaysResidentIsItsOwnBlockAndItsEnvironment) {
    ASSERT_EQ(Run("QUILCAP"), 0);
    const uint16_t psp = State().get(Word::OwnPsp);
    const uint16_t environment = pc::PspView(machine_.memory(), psp).environment();
    std::vector<std::pair<uint16_t, uint16_t>> kept;  // (block, paragraphs) owned by the resident copy
    for (const auto& [segment, type, owner, size] : MemoryChain(machine_)) {
        if (owner == psp) kept.emplace_back(uint16_t(segment + 1), size);
    }
    const uint16_t environmentSize = pc::McbView(machine_.memory(), uint16_t(environment - 1)).size();
    EXPECT_EQ(kept, (std::vector<std::pair<uint16_t, uint16_t>>{{environment, environmentSize},
                                                                {psp, quilcap::kProgramParagraphs}}));
}

// For each of the four vectors, another handler is put on top of the kernel's hook. QUIT then
// still prints the removal line, but the copy stays behind vector 0x60 with the hot key off, and
// RESTART turns it back on. Restoring the other handler's vector afterwards lets the next QUIT
// truly remove the copy.
TEST_F(QuilcapTest, QuitAfterAnotherProgramHookedAnInterruptOnlyTurnsTheHotKeyOff) {
    for (const int hooked : {0x09, 0x13, 0x1C, 0x28}) {
        const auto vector = uint8_t(hooked);
        SCOPED_TRACE(hooked);
        ASSERT_EQ(Run("QUILCAP"), 0);
        const pc::FarPtr previous = machine_.vector(vector);
        machine_.setVector(vector,
                           machine_.installNative(
                               kOther, [previous](pc::Machine& m, pc::Registers& r) { m.callHandler(previous, r); },
                               "another resident"));
        // The text written so far is read and discarded, so the next Output holds only what QUIT
        // prints.
        Output();
        ASSERT_EQ(Run("QUILCAP QUIT"), 0);
        EXPECT_EQ(Output(), "\r\nQUILCAP now REMOVED!\r\n") << "said before the request goes out";
        ASSERT_EQ(machine_.nativeName(machine_.vector(0x60)), "QUILCAP HandleRequest") << "still resident";
        const uint16_t segment = machine_.vector(0x60).segment;
        // The state is read through the segment of vector 0x60, and this one view is reused after
        // RESTART, because it reads the same resident memory.
        quilcap::KernelState state(machine_.memory(), segment);
        EXPECT_EQ(state.get(Word::HotKeyOff), 1);
        ASSERT_EQ(Run("QUILCAP RESTART"), 0);
        EXPECT_EQ(state.get(Word::HotKeyOff), 0);
        RunApp([](pc::Machine& m) {
            ShowPicture(m, 1);
            Press(m);
            Idle(m);
        });
        EXPECT_EQ(captures_.size(), 1u) << "the hot key works again behind the other program's hook";
        // Clean up for the next case: the other program leaves, then the copy can go.
        machine_.setVector(vector, previous);
        ASSERT_EQ(Run("QUILCAP QUIT"), 0);
        captures_.clear();
    }
}

// With 0x60 already pointing at a ROM iret, the copy takes 0x61 for requests; QUIT clears 0x61 to
// null and leaves 0x60 as it found it.
TEST_F(QuilcapTest, WithVector60hTakenTheRequestsGoThrough61h) {
    machine_.setVector(0x60, machine_.romIret());
    ASSERT_EQ(Run("QUILCAP"), 0);
    EXPECT_EQ(State().get(Word::RequestVector), 0x61);
    EXPECT_EQ(machine_.vector(0x61).segment, ResidentSegment());
    ASSERT_EQ(Run("QUILCAP QUIT"), 0);
    EXPECT_EQ(ResidentSegment(), 0);
    EXPECT_TRUE(machine_.vector(0x61).isNull());
    EXPECT_EQ(machine_.vector(0x60), machine_.romIret());
}

// With 0x60 through 0x67 all taken, the copy has no request vector (0), so QUIT cannot reach it:
// the second run installs another copy and reports an install instead.
TEST_F(QuilcapTest, WithEveryUserVectorTakenEachStartInstallsAnotherCopy) {
    for (uint8_t v = 0x60; v <= 0x67; ++v) machine_.setVector(v, machine_.romIret());
    ASSERT_EQ(Run("QUILCAP"), 0);
    const uint16_t first = ResidentSegment();
    EXPECT_EQ(State().get(Word::RequestVector), 0);
    Output();
    ASSERT_EQ(Run("QUILCAP QUIT"), 0);
    EXPECT_NE(Output().find("TSR now INSTALLED!"), std::string::npos) << "the first copy cannot be found";
    EXPECT_NE(ResidentSegment(), first);
}

}  // namespace
}  // namespace quiltest
