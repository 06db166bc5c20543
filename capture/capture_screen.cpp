#include "capture/capture_screen.h"

#include <optional>

#include "capture/resident_layout.h"
#include "common/palette_file.h"
#include "common/screen_file.h"
#include "platform/pc/calls/int10.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/crt/stream.h"

namespace quilcap {

namespace {

constexpr uint8_t kGraphicsMode = 0x13;

// Creates the file at `path` ("w+b": an existing one is emptied) as the
// CaptureStream and writes `count` bytes from `source` one by one. A file that
// cannot be created is skipped: nothing is written through a stream that did
// not open.
void WriteCaptureFile(pc::Machine& machine, uint16_t segment, uint16_t path, pc::FarPtr source, uint32_t count) {
    pc::Memory& memory = machine.memory();
    std::optional<pc::Stream> stream =
        pc::Stream::open(machine, pc::FarPtr{segment, path}, "w+b", pc::FarPtr{segment, layout::kStreamBuffer});
    if (!stream) return;
    const pc::FarPtr record{segment, layout::kCaptureStream};
    memory.write16(record, stream->handle());
    const uint32_t from = source.linear();
    for (uint32_t i = 0; i < count; ++i) stream->putByte(memory.read8(from + i));
    stream->close();
    memory.write16(record, layout::kNoStream);
}

}  // namespace

void CaptureScreen(pc::Machine& machine, uint16_t segment) {
    if (pc::int10::getMode(machine).mode != kGraphicsMode) return;
    pc::Memory& memory = machine.memory();
    const pc::FarPtr palette{segment, layout::kPalette};
    for (uint16_t reg = 0; reg < common::kPaletteEntries; ++reg) {
        const pc::int10::Rgb colour = pc::int10::getColourRegister(machine, reg);
        memory.write8(palette + uint16_t(reg * 3), colour.red);
        memory.write8(palette + uint16_t(reg * 3 + 1), colour.green);
        memory.write8(palette + uint16_t(reg * 3 + 2), colour.blue);
    }
    WriteCaptureFile(machine, segment, layout::kPalPath, palette, common::kPaletteBytes);
    WriteCaptureFile(machine, segment, layout::kScrPath, pc::FarPtr{pc::kGraphicsSegment, 0}, common::kScreenBytes);
}

}  // namespace quilcap
