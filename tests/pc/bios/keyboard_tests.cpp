// The keyboard from host key to BIOS word: scan codes on port 60h with IRQ1,
// the acknowledgement through port 61h, the shift state at 0040:0017, the
// keyboard buffer and INT 16h.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/pc/bios/bios_data.h"
#include "platform/pc/bios/keyboard.h"
#include "platform/pc/calls/int16.h"
#include "platform/pc/core/pic.h"
#include "tests/pc/support/devices_support.h"

namespace pc {
namespace {

// press sends a named key as one host stroke, then runs a safe point, where the queued scan codes
// go through IRQ1 and INT 09h before the test reads anything.
class KeyboardTest : public ::testing::Test {
protected:
    void press(std::string_view name) {
        const auto key = keyForName(name);
        ASSERT_TRUE(key) << name;
        pc::Keyboard::of(machine).hostKeyStroke(*key);
        machine.safePoint();
    }
    testing::BiosMachine machine;
};

// One key name and the INT 16h word it must yield: scan code in the high byte, character in the
// low byte, zero there for keys with no character such as arrows and function keys.
struct TypedCase {
    const char* name;
    uint16_t word;
};

class TypedKeyTest : public ::testing::WithParamInterface<TypedCase>,
                     public KeyboardTest {};  // see devices_mouse_tests.cpp on the order

TEST_P(TypedKeyTest, GivesTheBiosWord) {
    press(GetParam().name);
    EXPECT_EQ(int16::readKey(machine), GetParam().word) << GetParam().name;
    EXPECT_FALSE(pc::Keyboard::of(machine).bufferHasKey()) << "one key, one word";
    EXPECT_EQ(pc::Keyboard::of(machine).shiftState(), 0) << "every modifier released again";
}

// ctrl+t and ctrl+T must give the same word 1414h, and "+" must give 0D2Bh, the scan code of the
// key it shares with "=" plus the shifted character.
INSTANTIATE_TEST_SUITE_P(Keys, TypedKeyTest,
                         ::testing::Values(TypedCase{"a", 0x1E61}, TypedCase{"A", 0x1E41}, TypedCase{"ctrl+t", 0x1414},
                                           TypedCase{"ctrl+T", 0x1414}, TypedCase{"alt+x", 0x2D00},
                                           TypedCase{"up", 0x4800}, TypedCase{"f1", 0x3B00}, TypedCase{"f10", 0x4400},
                                           TypedCase{"enter", 0x1C0D}, TypedCase{"esc", 0x011B},
                                           TypedCase{"shift+tab", 0x0F00}, TypedCase{"?", 0x353F},
                                           TypedCase{"space", 0x3920}, TypedCase{"del", 0x5300},
                                           TypedCase{"+", 0x0D2B}));

// Refused: the empty name, an unknown word, a function key with trailing junk, f0, a number far
// past the function keys, an unknown modifier, and a modifier followed by nothing or by an unknown
// key.
TEST(KeyNames, UnknownNamesAndModifiersAreRefused) {
    for (const char* name : {"", "bogus", "f11x", "f0", "f99999999999", "meta+t", "ctrl+", "ctrl+bogus"}) {
        EXPECT_FALSE(keyForName(name)) << name;
    }
    EXPECT_FALSE(keyForCharacter('\x80'));
}

// Records what an INT 09h hook sees, then chains to the BIOS handler as a
// resident hook does.
struct RecordingHook {
    // The old vector is saved before the new one is set, so the hook can chain to it. Port 60h and
    // the shift byte are recorded before the BIOS sees each code, so every entry shows the state
    // left by the codes before it.
    void install(Machine& machine) {
        previous = machine.vector(0x09);
        machine.setVector(0x09, machine.installNative(FarPtr{0x3000, 0x0010}, [this](Machine& m, Registers& r) {
            codes.push_back(m.in(0x60));
            shiftStates.push_back(m.memory().read8(FarPtr{kBiosDataSegment, BiosData::kShiftState}));
            m.callHandler(previous, r);
        }));
    }
    FarPtr previous;
    std::vector<uint8_t> codes;
    std::vector<uint8_t> shiftStates;
};

// Ctrl make 1Dh, T make 14h, then the breaks, each its make with bit 7 set. Entry 1 is taken at
// the T make, after the BIOS has handled the Ctrl make, so Ctrl is already set there.
TEST_F(KeyboardTest, CtrlTArrivesAsFourCodesWithCtrlInTheShiftStateAtTheTPress) {
    RecordingHook hook;
    hook.install(machine);

    press("ctrl+t");

    EXPECT_EQ(hook.codes, (std::vector<uint8_t>{0x1D, 0x14, 0x94, 0x9D}));
    ASSERT_EQ(hook.shiftStates.size(), 4u);
    EXPECT_EQ(hook.shiftStates[1] & shift::Ctrl, shift::Ctrl) << "Ctrl is held when T is pressed";
    EXPECT_EQ(pc::Keyboard::of(machine).takeKey(), 0x1414);
}

TEST_F(KeyboardTest, ShiftStateFollowsHeldModifiers) {
    const KeyStroke ctrl{0x1D}, leftShift{0x2A}, rightShift{0x36}, alt{0x38};
    pc::Keyboard::of(machine).hostKeyDown(ctrl);
    pc::Keyboard::of(machine).hostKeyDown(rightShift);
    machine.safePoint();
    EXPECT_EQ(pc::Keyboard::of(machine).shiftState(), shift::Ctrl | shift::RightShift);

    pc::Keyboard::of(machine).hostKeyDown(leftShift);
    pc::Keyboard::of(machine).hostKeyDown(alt);
    pc::Keyboard::of(machine).hostKeyUp(ctrl);
    machine.safePoint();
    EXPECT_EQ(pc::Keyboard::of(machine).shiftState(), shift::Alt | shift::LeftShift | shift::RightShift);

    // A key typed while the right Ctrl is held as a key of its own, as a window
    // reports it: Ctrl stays down after the stroke.
    pc::Keyboard::of(machine).hostKeyUp(alt);
    pc::Keyboard::of(machine).hostKeyUp(leftShift);
    pc::Keyboard::of(machine).hostKeyUp(rightShift);
    pc::Keyboard::of(machine).hostKeyDown(KeyStroke{0x1D, false, false, false, true});
    pc::Keyboard::of(machine).hostKeyStroke(KeyStroke{0x14, false, true});
    machine.safePoint();
    EXPECT_EQ(pc::Keyboard::of(machine).shiftState(), shift::Ctrl);
    EXPECT_EQ(pc::Keyboard::of(machine).takeKey(), 0x1414);
}

// With Caps Lock on, the unshifted a gives A (1E41h) and the shifted A gives a (1E61h), while the
// digit 1 stays 0231h: the lock swaps letters only.
TEST_F(KeyboardTest, CapsLockTogglesAndSwapsLetterCase) {
    press("capslock");
    press("a");
    press("A");
    press("1");
    EXPECT_EQ(pc::Keyboard::of(machine).shiftState() & shift::CapsLock, shift::CapsLock);
    EXPECT_EQ(pc::Keyboard::of(machine).takeKey(), 0x1E41);
    EXPECT_EQ(pc::Keyboard::of(machine).takeKey(), 0x1E61);
    EXPECT_EQ(pc::Keyboard::of(machine).takeKey(), 0x0231);
}

// The grey arrow sends E0h before both its make 4Dh and its break CDh, inside Shift's 2Ah and AAh.
// The buffer gets the one word 4D00h, as with no Shift, and nothing for the prefix.
TEST_F(KeyboardTest, ExtendedKeyPrefixDoesNotReachTheBufferAndGreyKeysIgnoreShift) {
    RecordingHook hook;
    hook.install(machine);
    press("shift+right");
    EXPECT_EQ(hook.codes, (std::vector<uint8_t>{0x2A, 0xE0, 0x4D, 0xE0, 0xCD, 0xAA}));
    EXPECT_EQ(pc::Keyboard::of(machine).takeKey(), 0x4D00);
    EXPECT_FALSE(pc::Keyboard::of(machine).bufferHasKey());
}

// With interrupts off, the make code of a waits on port 60h with IRQ1 requested but not served. A
// second read still gives 1Eh because the break is held until the handler acknowledges. After sti
// both codes are handled, and IRQ1 is no longer in service, so the end of interrupt was sent.
TEST_F(KeyboardTest, CodeWaitsOnPort60hUntilInterruptsAreEnabled) {
    machine.cli();
    pc::Keyboard::of(machine).hostKeyStroke(*keyForCharacter('a'));
    machine.safePoint();

    EXPECT_EQ(machine.in(0x60), 0x1E);
    EXPECT_TRUE(machine.pic().requested(1));
    EXPECT_FALSE(pc::Keyboard::of(machine).bufferHasKey());
    machine.safePoint();
    EXPECT_EQ(machine.in(0x60), 0x1E) << "the next code waits for the acknowledgement";

    machine.sti();
    machine.safePoint();
    EXPECT_EQ(pc::Keyboard::of(machine).takeKey(), 0x1E61);
    EXPECT_FALSE(pc::Keyboard::of(machine).eventsQueued());
    EXPECT_FALSE(machine.pic().inService(1));
}

// A hook that takes Ctrl-T for itself: acknowledges the key on port 61h, sends
// the end of interrupt and returns without the BIOS.
TEST_F(KeyboardTest, HookThatSwallowsAKeyAcknowledgesItAndTheKeyboardGoesOn) {
    const FarPtr bios = machine.vector(0x09);
    int taken = 0;
    machine.setVector(0x09, machine.installNative(FarPtr{0x3000, 0x0020}, [&](Machine& m, Registers& r) {
        const uint8_t code = m.in(0x60);
        const uint8_t shiftState = m.memory().read8(FarPtr{kBiosDataSegment, BiosData::kShiftState});
        if (code == 0x14 && (shiftState & shift::Ctrl) != 0) {
            // The shift byte was read before this code was handled, so it already carries Ctrl.
            // Pulsing bit 7 of port 61h acknowledges the code so the keyboard sends the next, and
            // 20h to port 20h ends the interrupt; without them later keys would stall.
            const uint8_t control = m.in(0x61);
            m.out(0x61, uint8_t(control | 0x80));
            m.out(0x61, control);
            m.out(0x20, 0x20);
            ++taken;
            return;
        }
        // Every other code, the T break and both Ctrl codes among them, goes to the BIOS, which is
        // why the shift byte ends at zero.
        m.callHandler(bios, r);
    }));

    press("ctrl+t");
    press("b");

    EXPECT_EQ(taken, 1);
    EXPECT_EQ(pc::Keyboard::of(machine).takeKey(), 0x3062) << "only the key after the hot key reaches the buffer";
    EXPECT_FALSE(pc::Keyboard::of(machine).bufferHasKey());
    EXPECT_EQ(pc::Keyboard::of(machine).shiftState(), 0);
}

// z is typed and released before Shift goes down, so the waiting word is the unshifted 2C7Ah while
// INT 16h reports Shift held.
TEST_F(KeyboardTest, Int16hLooksWithoutTakingAndReportsShiftFlags) {
    EXPECT_EQ(int16::peekKey(machine), std::nullopt) << "empty buffer: ZF set";

    press("z");
    pc::Keyboard::of(machine).hostKeyDown(KeyStroke{0x2A});
    machine.safePoint();
    EXPECT_EQ(int16::peekKey(machine), std::optional<uint16_t>(0x2C7A));
    EXPECT_TRUE(pc::Keyboard::of(machine).bufferHasKey()) << "looking leaves the key";

    EXPECT_EQ(int16::shiftFlags(machine), shift::LeftShift);
}

// A host that types a key at the first keyboard poll.
class TypingHost : public Host {
public:
    // Counts keyboard polls only and types q at the third; every poll advances the virtual clock
    // by 1 ms, so time passes while INT 16h waits.
    void inputPoll(Machine& machine, PollKind kind) override {
        if (kind == PollKind::Keyboard && ++keyboardPolls == 3)
            pc::Keyboard::of(machine).hostKeyStroke(*keyForCharacter('q'));
        machine.advance(1);
    }
    void delay(Machine& machine, uint32_t ms) override { machine.advance(ms); }
    void consoleOutput(int, std::span<const uint8_t>) override {}
    int keyboardPolls = 0;
};

TEST_F(KeyboardTest, Int16hReadWaitsThroughHostPollsWithInterruptsEnabled) {
    TypingHost host;
    machine.setHost(&host);
    EXPECT_EQ(int16::readKey(machine), 0x1071);
    EXPECT_EQ(host.keyboardPolls, 3);
    EXPECT_TRUE(machine.interruptsEnabled());
}

// Twenty keys go in before any is taken; the first fifteen fit, and p to t are dropped rather than
// overwriting queued keys.
TEST_F(KeyboardTest, FullBufferDropsKeysAndTheRingWrapsAround) {
    const std::string typed = "abcdefghijklmnopqrst";
    for (char c : typed) pc::Keyboard::of(machine).hostKeyStroke(*keyForCharacter(c));
    machine.safePoint();

    std::string taken;
    while (auto word = pc::Keyboard::of(machine).takeKey()) taken += char(*word & 0xFF);
    EXPECT_EQ(taken, typed.substr(0, 15)) << "fifteen slots: one is always left free";

    // After the drain the pointers sit at the last slot, so x takes it and y wraps to the first;
    // the head must stay inside the buffer.
    press("x");
    press("y");
    EXPECT_EQ(pc::Keyboard::of(machine).takeKey(), 0x2D78);
    EXPECT_EQ(pc::Keyboard::of(machine).takeKey(), 0x1579);
    const BiosData bios(machine.memory());
    EXPECT_GE(bios.keyboardHead(), BiosData::kKeyboardBufferStart);
    EXPECT_LT(bios.keyboardHead(), BiosData::kKeyboardBufferEnd);
}

}  // namespace
}  // namespace pc
