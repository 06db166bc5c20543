#include "capture/capture_screen.h"

#include <optional>

#include "capture/resident_layout.h"
#include "common/palette_file.h"
#include "common/screen_file.h"
#include "platform/pc/calls/dos_error.h"
#include "platform/pc/calls/file_attributes.h"
#include "platform/pc/calls/int10.h"
#include "platform/pc/calls/int21.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/crt/stream.h"

namespace quilcap {

namespace {

constexpr uint8_t kGraphicsMode = 0x13;

// One file of a capture: where it goes and the temporary name it is written under.
struct CaptureFile {
    uint16_t path;
    uint16_t temporaryPath;
};
constexpr CaptureFile kPaletteFile{layout::kPalPath, layout::kPalTemporaryPath};
constexpr CaptureFile kScreenFile{layout::kScrPath, layout::kScrTemporaryPath};

pc::FarPtr at(uint16_t segment, uint16_t offset) { return pc::FarPtr{segment, offset}; }

// No file of that name, or a file that may be replaced: neither read-only
// nor a folder. Anything else (the drive cannot say) counts as not.
bool MayReplace(pc::Machine& machine, uint16_t segment, uint16_t path) {
    const pc::DosResult<uint16_t> attributes = pc::int21::getAttributes(machine, at(segment, path));
    if (!attributes.ok()) return attributes.error == pc::dos_error::kFileNotFound;
    return (attributes.value & (pc::file_attribute::ReadOnly | pc::file_attribute::Directory)) == 0;
}

// Creates the file at `path` ("w+b": an existing one is emptied) as the
// CaptureStream and writes `count` bytes from `source` one by one. True when
// every byte is in the file: a write that a critical error let pass as done
// is caught by the file's size.
bool WriteWhole(pc::Machine& machine, uint16_t segment, uint16_t path, pc::FarPtr source, uint32_t count) {
    pc::Memory& memory = machine.memory();
    std::optional<pc::Stream> stream =
        pc::Stream::open(machine, at(segment, path), "w+b", at(segment, layout::kStreamBuffer));
    if (!stream) return false;
    const pc::FarPtr record = at(segment, layout::kCaptureStream);
    memory.write16(record, stream->handle());
    const uint32_t from = source.linear();
    bool whole = true;
    for (uint32_t i = 0; i < count && whole; ++i) whole = stream->putByte(memory.read8(from + i)) != pc::Stream::kEof;
    whole = whole && stream->flush();
    if (whole) {
        const pc::DosResult<uint32_t> size = pc::int21::seek(machine, stream->handle(), 0, pc::int21::SeekFrom::End);
        whole = size.ok() && size.value == count;
    }
    whole = stream->close() && whole;
    memory.write16(record, layout::kNoStream);
    return whole;
}

void Discard(pc::Machine& machine, uint16_t segment, uint16_t path) {
    pc::int21::deleteFile(machine, at(segment, path));
}

// The old files go, then the new ones take their names: DOS renames only to
// a free name. Both old files were found replaceable before, so only a drive
// failing in between can stop this half way.
bool PutInPlace(pc::Machine& machine, uint16_t segment) {
    for (const CaptureFile& file : {kPaletteFile, kScreenFile}) {
        const pc::DosStatus gone = pc::int21::deleteFile(machine, at(segment, file.path));
        if (!gone.ok() && gone.error != pc::dos_error::kFileNotFound) return false;
    }
    for (const CaptureFile& file : {kPaletteFile, kScreenFile}) {
        if (!pc::int21::renameFile(machine, at(segment, file.temporaryPath), at(segment, file.path)).ok()) return false;
    }
    return true;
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
    // Both files or neither: QUILTON takes the two as one picture.
    if (!MayReplace(machine, segment, kPaletteFile.path) || !MayReplace(machine, segment, kScreenFile.path)) return;
    const bool written = WriteWhole(machine, segment, kPaletteFile.temporaryPath, palette, common::kPaletteBytes) &&
                         WriteWhole(machine, segment, kScreenFile.temporaryPath, pc::FarPtr{pc::kGraphicsSegment, 0},
                                    common::kScreenBytes);
    if (written && PutInPlace(machine, segment)) return;
    Discard(machine, segment, kPaletteFile.temporaryPath);
    Discard(machine, segment, kScreenFile.temporaryPath);
}

}  // namespace quilcap
