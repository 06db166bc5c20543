// The timer tick and the dispatcher's refusal of vectors that lead nowhere.

#include <gtest/gtest.h>

#include "devices_support.h"
#include "platform/pc/bios/bios_data.h"
#include "platform/pc/core/timer.h"

namespace pc {
namespace {

using testing::callInterrupt;

// At about 18.2 ticks a second, one virtual second gives 18 whole ticks and ten seconds give 182.
// Each tick advances the BIOS tick count and calls the user hook at 1Ch.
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

TEST(TimerTick, TicksWaitWhileInterruptsAreDisabled) {
    testing::BiosMachine machine;
    int userTicks = 0;
    machine.setVector(0x1C, machine.installNative(FarPtr{0x3000, 0}, [&](Machine&, Registers&) { ++userTicks; }));
    // With interrupts off the tick request only stays pending. sti alone delivers nothing, and the
    // request runs at the next safePoint.
    machine.cli();
    machine.advance(200);
    EXPECT_EQ(userTicks, 0);
    machine.sti();
    machine.safePoint();
    EXPECT_EQ(userTicks, 1) << "the pending request is one interrupt, however many ticks passed";
}

// The same vector checks as the dispatcher test, run on a machine with its BIOS installed and with
// registers passed by value through callInterrupt.
TEST(VectorFaults, EmptyVectorOrNonCodeTargetEndsTheRunWithAFault) {
    testing::BiosMachine machine;
    machine.setVector(0x60, FarPtr{});
    EXPECT_THROW(callInterrupt(machine, 0x60, Registers{}), MachineFault);

    machine.memory().write8(FarPtr{0x3000, 0x40}, 0x90);
    machine.setVector(0x61, FarPtr{0x3000, 0x40});
    EXPECT_THROW(callInterrupt(machine, 0x61, Registers{}), MachineFault);

    machine.setVector(0x62, machine.romIret());
    EXPECT_NO_THROW(callInterrupt(machine, 0x62, Registers{}));
}

}  // namespace
}  // namespace pc
