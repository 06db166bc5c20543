// The dispatcher's refusal of vectors that lead nowhere.

#include <gtest/gtest.h>

#include "platform/pc/core/machine.h"

namespace pc {
namespace {

TEST(VectorFaults, EmptyVectorOrNonCodeTargetEndsTheRunWithAFault) {
    Machine machine;
    Registers registers;
    machine.setVector(0x60, FarPtr{});
    EXPECT_THROW(machine.interrupt(0x60, registers), MachineFault);

    machine.memory().write8(FarPtr{0x3000, 0x40}, 0x90);
    machine.setVector(0x61, FarPtr{0x3000, 0x40});
    EXPECT_THROW(machine.interrupt(0x61, registers), MachineFault);

    machine.setVector(0x62, machine.romIret());
    EXPECT_NO_THROW(machine.interrupt(0x62, registers));
}

}  // namespace
}  // namespace pc
