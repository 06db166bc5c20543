// The dispatcher's refusal of vectors that lead nowhere, and the fault
// message that names the handler it happened in.

#include <gtest/gtest.h>

#include "platform/pc/core/machine.h"

namespace pc {
namespace {

// Three vectors cover the dispatcher's cases. Vector 60h holds the null far pointer 0000:0000.
// Vector 61h points at a byte written into ordinary memory. Vector 62h points at the ROM's IRET,
// the only one of the three expected to return without a fault.
TEST(VectorFaults, EmptyVectorOrNonCodeTargetEndsTheRunWithAFault) {
    Machine machine;
    Registers registers;
    machine.setVector(0x60, FarPtr{});
    EXPECT_THROW(machine.interrupt(0x60, registers), MachineFault);

    // A byte is written first, so the target of 61h is not empty memory, yet calling through it
    // must still fault.
    machine.memory().write8(FarPtr{0x3000, 0x40}, 0x90);
    machine.setVector(0x61, FarPtr{0x3000, 0x40});
    EXPECT_THROW(machine.interrupt(0x61, registers), MachineFault);

    machine.setVector(0x62, machine.romIret());
    EXPECT_NO_THROW(machine.interrupt(0x62, registers));
}

// The chain is interrupt 61h, then the outer native hook, then callHandler on the inner hook, then
// interrupt 60h with its empty vector. The expected message names the inner hook, the innermost
// handler active when the fault arose, rather than the outer one the interrupt entered.
TEST(VectorFaults, TheFaultNamesTheInnermostHandlerItHappenedIn) {
    Machine machine;
    machine.setVector(0x60, FarPtr{});
    const FarPtr inner = machine.installNative(
        FarPtr{0x3000, 0x10}, [](Machine& m, Registers& r) { m.interrupt(0x60, r); }, "TEST inner hook");
    machine.setVector(0x61, machine.installNative(
                                FarPtr{0x3000, 0x20}, [inner](Machine& m, Registers& r) { m.callHandler(inner, r); },
                                "TEST outer hook"));
    Registers registers;
    try {
        machine.interrupt(0x61, registers);
        // Reached only if the interrupt returns normally, which turns a missing fault into a
        // failure instead of a silent pass.
        FAIL() << "no fault";
    } catch (const MachineFault& fault) {
        EXPECT_STREQ(fault.what(),
                     "interrupt 60h (vector 0000:0000): the vector is empty, the processor would run off into "
                     "nowhere (in TEST inner hook)");
    }
}

}  // namespace
}  // namespace pc
