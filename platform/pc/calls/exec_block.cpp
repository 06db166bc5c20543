/*
 * Reads and writes EXEC's 14-byte parameter block in place, and lays out everything EXEC needs in
 * one area. The area holds the path at 0, the tail at 80h, the block at 100h and one blank FCB at
 * 110h, which both FCB pointers share, ending within kExecAreaBytes (120h).
 */
#include "platform/pc/calls/exec_block.h"

#include <algorithm>

#include "platform/pc/calls/dos_text.h"

namespace pc {

namespace {
constexpr uint16_t kPathAt = 0x000, kTailAt = 0x080, kBlockAt = 0x100, kFcbAt = 0x110;
constexpr uint16_t kFcbBytes = 16;
constexpr size_t kMaxPath = 127;
}  // namespace

uint16_t ExecParameterBlock::environment() const { return memory_.read16(at_); }

FarPtr ExecParameterBlock::commandTail() const { return memory_.readFar(at_.linear() + 2); }

std::string ExecParameterBlock::tailText() const {
    const FarPtr tail = commandTail();
    // The length byte is capped at kMaxTail, so a larger stored length reads at most 126
    // characters.
    const size_t length = std::min<size_t>(memory_.read8(tail), kMaxTail);
    std::string text;
    for (size_t i = 0; i < length; ++i) text.push_back(char(memory_.read8(tail + uint16_t(1 + i))));
    return text;
}

void ExecParameterBlock::set(uint16_t environment, FarPtr commandTail, FarPtr fcb1, FarPtr fcb2) {
    memory_.write16(at_, environment);
    memory_.writeFar(at_.linear() + 2, commandTail);
    memory_.writeFar(at_.linear() + 6, fcb1);
    memory_.writeFar(at_.linear() + 10, fcb2);
}

FarPtr layoutExecArea(Memory& memory, FarPtr area, std::string_view path, std::string_view tail) {
    // 127 characters and the NUL fill the 80h bytes before the tail.
    writeAsciz(memory, area + kPathAt, path.substr(0, kMaxPath));
    const size_t length = std::min(tail.size(), ExecParameterBlock::kMaxTail);
    memory.write8(area + kTailAt, uint8_t(length));
    for (size_t i = 0; i < length; ++i) memory.write8(area + uint16_t(kTailAt + 1 + i), uint8_t(tail[i]));
    memory.write8(area + uint16_t(kTailAt + 1 + length), '\r');
    // A blank FCB: drive 0 and a name of eleven blanks.
    for (uint16_t i = 0; i < kFcbBytes; ++i) memory.write8(area + uint16_t(kFcbAt + i), i >= 1 && i <= 11 ? ' ' : 0);
    ExecParameterBlock block(memory, area + kBlockAt);
    // An environment of 0 asks DOS to give the child a copy of the caller's.
    block.set(0, area + kTailAt, area + kFcbAt, area + kFcbAt);
    return area + kBlockAt;
}

}  // namespace pc
