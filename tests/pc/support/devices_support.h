// Small helpers for the device tests: a machine with its BIOS and devices but
// no DOS, and the far address of a scratch buffer in low memory.
#pragma once

#include "platform/pc/bios/bios.h"
#include "platform/pc/core/machine.h"

namespace pc::testing {

struct BiosMachine : Machine {
    explicit BiosMachine(MachineSettings settings = {}) : Machine(settings) { installBios(*this); }
};

inline constexpr FarPtr kScratch{0x2000, 0x0000};

}  // namespace pc::testing
