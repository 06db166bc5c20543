// QUILCAP, the capture program: started while no copy is resident it says
// what it will do, works out where its two files go (the folder of its own
// executable) and stays resident; started again it passes QUIT, RESTART or
// WAIT to the resident copy, or says that one is resident already.
#pragma once

#include <cstdint>

#include "capture/resident_layout.h"
#include "platform/pc/calls/program_context.h"

namespace quilcap {

// The block DOS loads it into is the block it keeps when it stays resident.
inline constexpr uint16_t kProgramParagraphs = layout::kKeepParagraphs;

int QuilcapMain(pc::Machine& machine, const pc::ProgramContext& context);

}  // namespace quilcap
