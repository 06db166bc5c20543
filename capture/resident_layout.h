// Where QUILCAP keeps everything in its own memory: offsets in its data
// segment, which is also its code segment (the paragraph after its PSP). The
// resident copy is its one block of kKeepParagraphs and nothing else: its
// handlers' entry points, the signature a second start looks for behind a
// user vector, KernelState, the paths, the palette, the stream record and
// buffer of a capture, and the private stack at the top.
#pragma once

#include <cstdint>
#include <string_view>

namespace quilcap::layout {

// KeepParagraphs: the block the program runs in and keeps when it stays
// resident, counted from the start of its PSP (16,000 bytes).
inline constexpr uint16_t kKeepParagraphs = 1000;
// The private stack of a capture grows down from PrivateStackTop, which
// leaves this margin free at the end of that block.
inline constexpr uint16_t kStackTopBelowBlockEnd = 256;

// The handlers' entry points: the program's code, at the start of its segment.
inline constexpr uint16_t kHandleRequest = 0x0000;
inline constexpr uint16_t kKeyboardHook = 0x0004;
inline constexpr uint16_t kDiskHook = 0x0008;
inline constexpr uint16_t kTimerHook = 0x000C;
inline constexpr uint16_t kIdleHook = 0x0010;
inline constexpr uint16_t kIgnoreCriticalError = 0x0014;

// ResidencySignature: four characters and a NUL at a fixed offset.
inline constexpr uint16_t kSignature = 0x0040;
inline constexpr std::string_view ResidencySignature = "QCAP";

inline constexpr uint16_t kKernelState = 0x0050;  // KernelState, kernel_state.h

// ProgramPath, ScrPath, PalPath: 80 bytes each, NUL-terminated.
inline constexpr uint16_t kProgramPath = 0x0100;
inline constexpr uint16_t kScrPath = 0x0150;
inline constexpr uint16_t kPalPath = 0x01A0;
inline constexpr uint16_t kPathBytes = 80;

inline constexpr uint16_t kPalette = 0x0200;        // 768 bytes
inline constexpr uint16_t kCaptureStream = 0x0500;  // the handle of CaptureStream; kNoStream when none is open
inline constexpr uint16_t kNoStream = 0xFFFF;
inline constexpr uint16_t kStreamBuffer = 0x0600;  // the heap a capture's stream takes its buffer from
inline constexpr uint16_t kMessage = 0x0800;       // text on its way to the standard output handle
inline constexpr uint16_t kMessageBytes = 0x0100;
// The names a capture writes its files under until both are whole (kPathBytes each).
inline constexpr uint16_t kPalTemporaryPath = 0x0900;
inline constexpr uint16_t kScrTemporaryPath = 0x0950;

}  // namespace quilcap::layout
