#include "platform/pc/dos/private/handle_io.h"

#include <algorithm>
#include <vector>

#include "platform/pc/calls/int13.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/private/console_input.h"
#include "platform/pc/dos/private/critical_error.h"
#include "platform/pc/dos/private/handles.h"
#include "platform/pc/dos/private/host_files.h"
#include "platform/pc/dos/private/kernel.h"

namespace pc::handle_io {

namespace {

constexpr uint16_t kSectorBytes = 512;
constexpr uint8_t kFirstHardDisk = 0x80;  // DL of the disk BIOS: drive A: is 80h here, C: 82h
// DOS's own work for each sector (its buffers, the allocation table), with
// interrupts enabled: a tick may come between two disk calls and find DOS busy.
constexpr uint64_t kMicrosPerSector = 20;
constexpr size_t kConsoleLine = 128;

DosResult<uint16_t> moved(uint16_t count) {
    DosResult<uint16_t> result;
    result.value = count;
    return result;
}

DosResult<uint16_t> failed(uint16_t error) {
    DosResult<uint16_t> result;
    result.error = error;
    return result;
}

// A line typed with echo, handed out as much as each read asks for.
DosResult<uint16_t> readConsole(DosKernel& k, FarPtr buffer, uint16_t count) {
    if (k.consoleLine.empty()) {
        k.consoleLine = console_input::readLine(k, kConsoleLine) + "\r\n";
        k.console.write(1, '\n');
    }
    const auto taken = uint16_t(std::min<size_t>(count, k.consoleLine.size()));
    for (uint16_t i = 0; i < taken; ++i) k.machine.memory().write8(buffer + i, uint8_t(k.consoleLine[i]));
    k.consoleLine.erase(0, taken);
    return moved(taken);
}

// Moves bytes of a file at its position through the disk BIOS, one INT 13h
// call per sector (a piece never crosses a 512-byte boundary of the file), and
// moves the position on. Stops early at the end of the file or a short write.
DosResult<uint16_t> throughDisk(DosKernel& k, OpenFile& file, FarPtr buffer, uint16_t count, DiskAccess access) {
    DosResult<uint16_t> result;
    DiskPacket packet(k.machine.memory(), k.data.diskPacket());
    const auto drive = uint8_t(kFirstHardDisk + file.drive);
    uint16_t done = 0;
    while (done < count) {
        const uint32_t position = file.position + done;
        const auto piece = uint16_t(std::min<uint32_t>(count - done, kSectorBytes - position % kSectorBytes));
        packet.set(file.unit, position, piece, buffer + done);
        const uint8_t status = access == DiskAccess::Read ? int13::read(k.machine, drive, packet.address())
                                                          : int13::write(k.machine, drive, packet.address());
        if (status != int13::kStatusOk) {
            if (done == 0) result.error = dos_error::kAccessDenied;
            break;
        }
        const uint16_t carried = packet.count();
        done = uint16_t(done + carried);
        k.machine.advanceMicros(kMicrosPerSector);
        if (carried < piece) break;
    }
    file.position += done;
    result.value = done;
    return result;
}

}  // namespace

DosResult<uint16_t> read(DosKernel& k, uint16_t handle, FarPtr buffer, uint16_t count) {
    OpenFile* file = dos_handles::lookup(k, handle);
    if (file == nullptr) return failed(dos_error::kInvalidHandle);
    if (file->kind == OpenFile::Kind::Console) return readConsole(k, buffer, count);
    if (!file->canRead()) return failed(dos_error::kAccessDenied);
    if (file->kind == OpenFile::Kind::Device) return moved(0);
    const DiskCheck check = checkDrive(k, file->drive, DiskAccess::Read);
    if (check.outcome != DiskCheck::Outcome::Proceed) return failed(check.error);
    return throughDisk(k, *file, buffer, count, DiskAccess::Read);
}

DosResult<uint16_t> write(DosKernel& k, uint16_t handle, FarPtr buffer, uint16_t count) {
    OpenFile* file = dos_handles::lookup(k, handle);
    if (file == nullptr) return failed(dos_error::kInvalidHandle);
    if (file->kind == OpenFile::Kind::Console) {
        std::vector<uint8_t> bytes(count);
        for (uint16_t i = 0; i < count; ++i) bytes[i] = k.machine.memory().read8(buffer + i);
        k.console.write(handle == 2 ? 2 : 1, bytes);
        return moved(count);
    }
    if (!file->canWrite()) return failed(dos_error::kAccessDenied);
    if (file->kind == OpenFile::Kind::Device) return moved(count);
    const DiskCheck check = checkDrive(k, file->drive, DiskAccess::Write, true);
    if (check.outcome == DiskCheck::Outcome::Fail) return failed(check.error);
    if (check.outcome == DiskCheck::Outcome::PretendDone) return moved(count);
    if (count == 0) {  // a write of nothing cuts the file at the position
        const DosStatus cut = host_files::truncate(file->descriptor, file->position);
        return cut.ok() ? moved(0) : failed(cut.error);
    }
    return throughDisk(k, *file, buffer, count, DiskAccess::Write);
}

bool isConsole(DosKernel& k, uint16_t handle) {
    const OpenFile* file = dos_handles::lookup(k, handle);
    return file != nullptr && file->kind == OpenFile::Kind::Console;
}

}  // namespace pc::handle_io
