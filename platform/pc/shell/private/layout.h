// Where the command interpreter keeps its buffers in its own image (offsets
// in its code segment), so that every DOS call passes real far addresses.
#pragma once

#include <cstdint>

namespace pc::interpreter_layout {

inline constexpr uint16_t kLineInput = 0x0000;  // function 0Ah: capacity, count, text
inline constexpr uint8_t kLineCapacity = 128;
inline constexpr uint16_t kPath = 0x0100;        // an ASCIZ path
inline constexpr uint16_t kExecArea = 0x0100;    // what EXEC needs (path, tail, block, FCB): up to 0x220
inline constexpr uint16_t kDta = 0x0280;         // find first/next results
inline constexpr uint16_t kFolder = 0x0300;      // function 47h
inline constexpr uint16_t kFileBuffer = 0x0400;  // TYPE reads 512 bytes at a time
inline constexpr uint16_t kFileBufferSize = 512;
inline constexpr uint16_t kOutput = 0x0600;  // text on its way to handle 1
inline constexpr uint16_t kOutputSize = 256;
inline constexpr uint16_t kStandardOutput = 1;  // the handle

}  // namespace pc::interpreter_layout
