// The mouse driver as the converter meets it through INT 33h.

#include <gtest/gtest.h>

#include "platform/pc/bios/keyboard.h"
#include "platform/pc/bios/mouse.h"
#include "platform/pc/bios/video.h"
#include "platform/pc/calls/int33.h"
#include "tests/pc/support/devices_support.h"

namespace pc {
namespace {

struct Position {
    int x, y;
};

// The status registers are unsigned 16-bit values; reading them as int16_t lets a negative
// coordinate show as negative.
Position readPosition(Machine& machine) {
    const int33::Status status = int33::status(machine);
    return {int16_t(status.x), int16_t(status.y)};
}

class MouseDriverTest : public ::testing::Test {
protected:
    // Every test starts in mode 13h, where the driver counts two horizontal units per pixel,
    // giving a 640 by 200 range.
    void SetUp() override { pc::VideoCard::of(machine).setMode(0x13); }
    testing::BiosMachine machine;
};

// The range is narrowed and the pointer shown first, so reset must undo both: it hides the
// pointer, centres it at 320,100 and restores 0..639 by 0..199, so a far host move clamps to
// 639,199.
TEST_F(MouseDriverTest, ResetCentresHidesAndRestoresTheFullRange) {
    int33::setHorizontalRange(machine, 100, 200);
    int33::showPointer(machine);
    pc::MouseDriver::of(machine).hostMoveTo(150, 20);

    const int33::ResetResult reset = int33::reset(machine);

    EXPECT_TRUE(reset.installed);
    EXPECT_EQ(reset.buttons, 2);
    EXPECT_FALSE(pc::MouseDriver::of(machine).pointerVisible());
    const Position centre = readPosition(machine);
    EXPECT_EQ(centre.x, 320);
    EXPECT_EQ(centre.y, 100);
    pc::MouseDriver::of(machine).hostMoveTo(5000, 5000);
    const Position corner = readPosition(machine);
    EXPECT_EQ(corner.x, 639);
    EXPECT_EQ(corner.y, 199);
}

// Pixel 319 maps to 638 units, and unit 639 halves back to pixel 319, so the whole last pixel
// column is reachable.
TEST_F(MouseDriverTest, RightEdgeOfTheGraphicsScreenIsReachableInDriverUnits) {
    pc::MouseDriver::of(machine).hostMoveToPixel(319, 50);
    EXPECT_EQ(readPosition(machine).x, 638);
    EXPECT_EQ(pc::MouseDriver::of(machine).pixelX(), 319);

    pc::MouseDriver::of(machine).hostMoveTo(639, 50);
    EXPECT_EQ(readPosition(machine).x, 639);
    EXPECT_EQ(pc::MouseDriver::of(machine).pixelX(), 319);

    int33::setPosition(machine, 639, 199);
    const Position p = readPosition(machine);
    EXPECT_EQ(p.x, 639);
    EXPECT_EQ(p.y, 199);
}

// In mode 3 each cell counts eight units both ways: cell 79,24 is 632,192, and pixelX and pixelY
// report cells.
TEST_F(MouseDriverTest, TextModeCountsEightUnitsACell) {
    pc::VideoCard::of(machine).setMode(0x03);
    pc::MouseDriver::of(machine).hostMoveToPixel(79, 24);
    const Position p = readPosition(machine);
    EXPECT_EQ(p.x, 632);
    EXPECT_EQ(p.y, 192);
    EXPECT_EQ(pc::MouseDriver::of(machine).pixelX(), 79);
    EXPECT_EQ(pc::MouseDriver::of(machine).pixelY(), 24);
}

// call is an INT 33h range or position function taking first and second; a negative hostX means no
// host motion after it, and hostY is then unused.
struct RangeCase {
    const char* what;
    void (*call)(Machine&, uint16_t, uint16_t);
    uint16_t first, second;
    int hostX, hostY;  // host motion after the call
    int expectX, expectY;
};

// The parameter interface comes first: the fixture holds a whole megabyte of
// memory, and a base placed after it would sit too far from the object's start
// for the sanitizer's type check.
class MouseRangeTest : public ::testing::WithParamInterface<RangeCase>, public MouseDriverTest {};

TEST_P(MouseRangeTest, KeepsThePointerInsideTheRange) {
    const RangeCase& c = GetParam();
    pc::MouseDriver::of(machine).hostMoveTo(320, 100);
    c.call(machine, c.first, c.second);
    if (c.hostX >= 0) pc::MouseDriver::of(machine).hostMoveTo(c.hostX, c.hostY);
    const Position p = readPosition(machine);
    EXPECT_EQ(p.x, c.expectX) << c.what;
    EXPECT_EQ(p.y, c.expectY) << c.what;
}

// Traces from 320,100: range 400..500 pulls x to 400; bounds 200,100 act as 100..200, so x drops
// to 200; a host move to 0 stops at 100; range 10..40 brings y to 40; bounds 150,120 lift host y 0
// to 120; 700,250 clamps to 639,199; FFF6h and FFFFh read as -10 and -1 and clamp to 0,0.
INSTANTIATE_TEST_SUITE_P(
    Ranges, MouseRangeTest,
    ::testing::Values(
        RangeCase{"horizontal range pulls the position in", int33::setHorizontalRange, 400, 500, -1, 0, 400, 100},
        RangeCase{"reversed bounds are swapped", int33::setHorizontalRange, 200, 100, -1, 0, 200, 100},
        RangeCase{"host motion stays inside", int33::setHorizontalRange, 100, 200, 0, 50, 100, 50},
        RangeCase{"vertical range pulls the position in", int33::setVerticalRange, 10, 40, -1, 0, 320, 40},
        RangeCase{"reversed vertical bounds", int33::setVerticalRange, 150, 120, 600, 0, 600, 120},
        RangeCase{"set position is clamped to the default range", int33::setPosition, 700, 250, -1, 0, 639, 199},
        RangeCase{"negative position clamps to zero", int33::setPosition, 0xFFF6, 0xFFFF, -1, 0, 0, 0}));

// After reset the counter is -1 and the pointer hidden. Show raises the counter but never past 0,
// hide lowers it, and the pointer shows only at 0. The extra show is therefore lost, and the later
// two hides need two shows.
TEST_F(MouseDriverTest, VisibilityCounterShowsOnlyAtZeroAndNeverRisesAboveIt) {
    int33::reset(machine);
    int33::showPointer(machine);
    EXPECT_TRUE(pc::MouseDriver::of(machine).pointerVisible());
    int33::showPointer(machine);  // already shown: the counter stays at 0
    int33::hidePointer(machine);
    EXPECT_FALSE(pc::MouseDriver::of(machine).pointerVisible());
    int33::hidePointer(machine);
    int33::showPointer(machine);
    EXPECT_FALSE(pc::MouseDriver::of(machine).pointerVisible()) << "two hides need two shows";
    int33::showPointer(machine);
    EXPECT_TRUE(pc::MouseDriver::of(machine).pointerVisible());
}

// A host that moves the pointer, presses a button and types a key at its
// first mouse poll.
class PressingHost : public Host {
public:
    // Acts on mouse polls only, and only the first changes state: the pointer goes to pixel 10,20,
    // the buttons to 1, and make code 1Eh is queued; each poll advances the clock by 1 ms.
    void inputPoll(Machine& machine, PollKind kind) override {
        if (kind != PollKind::Mouse) return;
        if (++mousePolls == 1) {
            pc::MouseDriver::of(machine).hostMoveToPixel(10, 20);
            pc::MouseDriver::of(machine).hostSetButtons(1);
            pc::Keyboard::of(machine).hostKeyStroke(KeyStroke{0x1E});
        }
        machine.advance(1);
    }
    void delay(Machine& machine, uint32_t ms) override { machine.advance(ms); }
    void consoleOutput(int, std::span<const uint8_t>) override {}
    int mousePolls = 0;
};

// Status polls the host once before reading, so it sees pixel 10,20 as units 20,20 and the buttons
// as 1. The queued key is already buffered, so the keyboard interrupt ran inside the poll.
TEST_F(MouseDriverTest, StatusPollsTheHostBeforeReadingTheState) {
    PressingHost host;
    machine.setHost(&host);
    const uint64_t before = machine.nowMicros();

    const int33::Status status = int33::status(machine);

    EXPECT_EQ(host.mousePolls, 1);
    EXPECT_EQ(status.buttons, 1);
    EXPECT_EQ(status.x, 20);
    EXPECT_EQ(status.y, 20);
    EXPECT_GT(machine.nowMicros(), before);
    EXPECT_TRUE(pc::Keyboard::of(machine).bufferHasKey()) << "the keyboard interrupt is served during the poll";
    int33::reset(machine);
    EXPECT_EQ(int33::status(machine).buttons, 1) << "a reset does not release a button held down";
}

// Function 24h gets no answer here: all four registers come back exactly as passed.
TEST_F(MouseDriverTest, UnknownFunctionLeavesRegistersAlone) {
    const int33::MouseRegisters after = int33::call(machine, {0x0024, 0x1111, 0x2222, 0x3333});
    EXPECT_EQ(after.ax, 0x0024);
    EXPECT_EQ(after.bx, 0x1111);
    EXPECT_EQ(after.cx, 0x2222);
    EXPECT_EQ(after.dx, 0x3333);
}

// On installs a handler whose first byte is not IRET, and reset reports it. Iret points the vector
// at an IRET, so a call with zeroed registers returns AX still 0, meaning no driver. Off leaves
// the vector null, and calling through it raises MachineFault.
TEST(MouseInstallation, SettingDecidesWhatVector33hHolds) {
    for (auto setting : {MachineSettings::Mouse::On, MachineSettings::Mouse::Iret, MachineSettings::Mouse::Off}) {
        MachineSettings settings;
        settings.mouse = setting;
        testing::BiosMachine machine(settings);
        const FarPtr vector = machine.vector(0x33);
        switch (setting) {
            case MachineSettings::Mouse::On:
                EXPECT_TRUE(pc::MouseDriver::of(machine).installed());
                EXPECT_FALSE(vector.isNull());
                EXPECT_NE(machine.memory().read8(vector), kIretOpcode);
                EXPECT_TRUE(int33::reset(machine).installed);
                break;
            case MachineSettings::Mouse::Iret:
                EXPECT_FALSE(pc::MouseDriver::of(machine).installed());
                EXPECT_EQ(machine.memory().read8(vector), kIretOpcode);
                EXPECT_EQ(int33::call(machine, {}).ax, 0) << "nothing answers the reset";
                break;
            case MachineSettings::Mouse::Off:
                EXPECT_FALSE(pc::MouseDriver::of(machine).installed());
                EXPECT_TRUE(vector.isNull());
                EXPECT_THROW(int33::reset(machine), MachineFault);
                break;
        }
    }
}

}  // namespace
}  // namespace pc
