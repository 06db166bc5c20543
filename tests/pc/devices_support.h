// Small helpers for the device tests: a machine with its BIOS and devices but
// no DOS, a software interrupt with registers given by value, and the far
// address of a scratch buffer in low memory.
#pragma once

#include "platform/pc/bios/bios.h"
#include "platform/pc/core/machine.h"

namespace pc::testing {

struct BiosMachine : Machine {
    explicit BiosMachine(MachineSettings settings = {}) : Machine(settings) { installBios(*this); }
};

inline Registers callInterrupt(Machine& machine, uint8_t number, Registers regs) {
    machine.interrupt(number, regs);
    return regs;
}

inline constexpr FarPtr kScratch{0x2000, 0x0000};

}  // namespace pc::testing
