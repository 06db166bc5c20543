// DOS keyboard functions: 0Bh looks without asking the host for input, 07h
// and 08h wait (polling the host, idling through INT 28h), and an extended
// key reads as 0 and then its scan code.

#include <optional>
#include <vector>

#include "platform/pc/bios/keyboard.h"
#include "tests/pc/support/dos_fixture.h"

namespace pc::testing {
namespace {

using DosKeyboard = DosTest;

TEST_F(DosKeyboard, KeysReadAsDosGivesThem) {
    struct Case {
        const char* key;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"a", {'a'}},         {"A", {'A'}},         {"enter", {0x0D}},       {"ctrl+t", {0x14}},
        {"f1", {0x00, 0x3B}}, {"up", {0x00, 0x48}}, {"alt+x", {0x00, 0x2D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        host.key(c.key);
        std::vector<uint8_t> read;
        for (size_t i = 0; i < c.bytes.size(); ++i) read.push_back(int21::readKeyNoEcho(machine));
        EXPECT_EQ(read, c.bytes);
        EXPECT_FALSE(int21::keyWaiting(machine));
    }
}

TEST_F(DosKeyboard, KeyWaitingNeverTakesInputFromTheHost) {
    host.key("f1");
    EXPECT_FALSE(int21::keyWaiting(machine));
    EXPECT_EQ(host.polls(), 0u);
    EXPECT_EQ(host.stepsLeft(), 1u);

    EXPECT_EQ(int21::readKeyNoEcho(machine), 0x00);  // the wait polls once and gets the key
    EXPECT_EQ(host.polls(), 1u);
    // The scan code half still waits. Registers by hand: DOS says so with
    // AL = FFh exactly, which programs compare against; the typed call only
    // says yes or no.
    Registers waiting;
    waiting.ax = 0x0B00;
    EXPECT_EQ(int21::call(machine, waiting).al(), 0xFF);
    EXPECT_EQ(int21::readKeyNoEcho(machine), 0x3B);
}

TEST_F(DosKeyboard, KeyWaitingDeliversAPendingKeyboardInterrupt) {
    pc::Keyboard::of(machine).hostKeyStroke(*keyForName("b"));  // queued at the controller, not yet in the buffer
    EXPECT_TRUE(int21::keyWaiting(machine));
    EXPECT_EQ(int21::readKeyNoEcho(machine), 'b');
}

TEST_F(DosKeyboard, AWaitingReadIdlesThroughInt28WithInDosSet) {
    std::vector<int> inDosSeen;
    const FarPtr inDos = pc::Dos::of(machine).inDosAddress();
    machine.setVector(0x28, machine.installNative(FarPtr{0x9000, 0}, [&](Machine& m, Registers&) {
        inDosSeen.push_back(m.memory().read8(inDos));
    }));
    host.observe([](Machine&) {}).observe([](Machine&) {}).key("z");
    EXPECT_EQ(int21::readKeyNoEchoCheckingBreak(machine), 'z');
    EXPECT_EQ(inDosSeen, (std::vector<int>{1, 1}));  // once after each poll that brought nothing
}

TEST_F(DosKeyboard, DirectConsoleInputDoesNotWait) {
    EXPECT_EQ(int21::directConsoleInput(machine), std::nullopt);  // ZF set: nothing there
    EXPECT_EQ(host.polls(), 0u);
}

TEST_F(DosKeyboard, LineInputEchoesAndEdits) {
    for (const char* key : {"d", "i", "x", "backspace", "r", "enter"}) host.key(key);
    machine.memory().write8(scratch, 10);
    int21::bufferedInput(machine, scratch);
    EXPECT_EQ(machine.memory().read8(scratch + 1), 3);
    EXPECT_EQ(readAsciz(machine.memory(), scratch + 2, 4), "dir\r");
    EXPECT_EQ(host.output(1), "dix\b \br\r");
}

}  // namespace
}  // namespace pc::testing
