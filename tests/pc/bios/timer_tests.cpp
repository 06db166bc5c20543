// The timer tick: the BIOS INT 08h handler counts ticks and calls INT 1Ch.

#include <gtest/gtest.h>

#include "platform/pc/bios/bios_data.h"
#include "platform/pc/core/timer.h"
#include "tests/pc/support/devices_support.h"

namespace pc {
namespace {

// The tick comes about 18.2 times a virtual second: 1000 ms gives 18 INT 1Ch calls and 18 counts
// in the BIOS tick count, and 10000 ms in all gives 182.
TEST(TimerTick, UserTickRunsAboutEighteenTimesAVirtualSecond) {
    testing::BiosMachine machine;
    int userTicks = 0;
    machine.setVector(0x1C, machine.installNative(FarPtr{0x3000, 0}, [&](Machine&, Registers&) { ++userTicks; }));
    const uint32_t before = BiosData(machine.memory()).tickCount();

    machine.advance(1000);

    EXPECT_EQ(userTicks, 18);
    EXPECT_EQ(BiosData(machine.memory()).tickCount() - before, 18u);
    machine.advance(9000);
    EXPECT_EQ(userTicks, 182);
}

// 200 ms spans three ticks at that rate, yet none reaches INT 1Ch until sti and a safe point let
// the held request through.
TEST(TimerTick, TicksWaitWhileInterruptsAreDisabled) {
    testing::BiosMachine machine;
    int userTicks = 0;
    machine.setVector(0x1C, machine.installNative(FarPtr{0x3000, 0}, [&](Machine&, Registers&) { ++userTicks; }));
    machine.cli();
    machine.advance(200);
    EXPECT_EQ(userTicks, 0);
    machine.sti();
    machine.safePoint();
    EXPECT_EQ(userTicks, 1) << "the pending request is one interrupt, however many ticks passed";
}

}  // namespace
}  // namespace pc
