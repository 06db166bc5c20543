// DOS keyboard functions: 0Bh looks without asking the host for input, 07h
// waits (polling the host, idling through INT 28h), and an extended key
// reads as 0 and then its scan code.

#include "tests/pc/dos_fixture.h"

namespace pc::testing {
namespace {

using DosKeyboard = DosTest;

uint8_t keyWaiting(Machine& machine) {
    Registers r;
    r.ax = 0x0B00;
    return dosCall(machine, r).al();
}

uint8_t readKey(Machine& machine, uint16_t function = 0x0700) {
    Registers r;
    r.ax = function;
    return dosCall(machine, r).al();
}

TEST_F(DosKeyboard, KeysReadAsDosGivesThem) {
    struct Case {
        const char* key;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"a", {'a'}},        {"A", {'A'}},         {"enter", {0x0D}},   {"ctrl+t", {0x14}},
        {"f1", {0x00, 0x3B}}, {"up", {0x00, 0x48}}, {"alt+x", {0x00, 0x2D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        host.key(c.key);
        std::vector<uint8_t> read;
        for (size_t i = 0; i < c.bytes.size(); ++i) read.push_back(readKey(machine));
        EXPECT_EQ(read, c.bytes);
        EXPECT_EQ(keyWaiting(machine), 0);
    }
}

TEST_F(DosKeyboard, KeyWaitingNeverTakesInputFromTheHost) {
    host.key("f1");
    EXPECT_EQ(keyWaiting(machine), 0x00);
    EXPECT_EQ(host.polls(), 0u);
    EXPECT_EQ(host.stepsLeft(), 1u);

    EXPECT_EQ(readKey(machine), 0x00);  // the wait polls once and gets the key
    EXPECT_EQ(host.polls(), 1u);
    EXPECT_EQ(keyWaiting(machine), 0xFF);  // the scan code half still waits
    EXPECT_EQ(readKey(machine), 0x3B);
}

TEST_F(DosKeyboard, KeyWaitingDeliversAPendingKeyboardInterrupt) {
    pc::Keyboard::of(machine).hostKeyStroke(*keyForName("b"));  // queued at the controller, not yet in the buffer
    EXPECT_EQ(keyWaiting(machine), 0xFF);
    EXPECT_EQ(readKey(machine), 'b');
}

TEST_F(DosKeyboard, AWaitingReadIdlesThroughInt28WithInDosSet) {
    std::vector<int> inDosSeen;
    const FarPtr inDos = pc::Dos::of(machine).inDosAddress();
    machine.setVector(0x28, machine.installNative(FarPtr{0x9000, 0}, [&](Machine& m, Registers&) {
        inDosSeen.push_back(m.memory().read8(inDos));
    }));
    host.observe([](Machine&) {}).observe([](Machine&) {}).key("z");
    EXPECT_EQ(readKey(machine, 0x0800), 'z');
    EXPECT_EQ(inDosSeen, (std::vector<int>{1, 1}));  // once after each poll that brought nothing
}

TEST_F(DosKeyboard, DirectConsoleInputDoesNotWait) {
    Registers r;
    r.ax = 0x0600;
    r.dx = 0x00FF;
    r = dos(r);
    EXPECT_TRUE(r.flags & flag::Zero);
    EXPECT_EQ(host.polls(), 0u);
}

TEST_F(DosKeyboard, LineInputEchoesAndEdits) {
    for (const char* key : {"d", "i", "x", "backspace", "r", "enter"}) host.key(key);
    machine.memory().write8(scratch, 10);
    Registers r;
    r.ax = 0x0A00;
    r.ds = scratch.segment;
    r.dx = scratch.offset;
    dos(r);
    EXPECT_EQ(machine.memory().read8(scratch + 1), 3);
    EXPECT_EQ(readAsciz(machine.memory(), scratch + 2, 4), "dir\r");
    EXPECT_EQ(host.output(1), "dix\b \br\r");
}

}  // namespace
}  // namespace pc::testing
