// The parameter block of EXEC (function 4B00h, at ES:BX): the environment to
// give the child (0: a copy of the caller's), the far address of its command
// tail (a length byte, the text, CR) and of two FCBs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/core/memory.h"

namespace pc {

class ExecParameterBlock {
public:
    static constexpr uint16_t kBytes = 14;
    static constexpr size_t kMaxTail = 126;

    ExecParameterBlock(Memory& memory, FarPtr at) : memory_(memory), at_(at) {}

    uint16_t environment() const;
    FarPtr commandTail() const;
    // The tail's text, at most kMaxTail characters, without its CR.
    std::string tailText() const;
    void set(uint16_t environment, FarPtr commandTail, FarPtr fcb1, FarPtr fcb2);

private:
    Memory& memory_;
    FarPtr at_;
};

// Everything EXEC needs laid out in one area of the caller's memory: the path,
// the tail, the parameter block and a blank FCB. Returns the block's address;
// the path lies at the start of the area.
inline constexpr uint16_t kExecAreaBytes = 0x120;
FarPtr layoutExecArea(Memory& memory, FarPtr area, std::string_view path, std::string_view tail);

}  // namespace pc
