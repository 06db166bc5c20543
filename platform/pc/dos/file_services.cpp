// INT 21h file functions by handle: 3Ch create, 3Dh open, 3Eh close, 3Fh
// read, 40h write, 41h delete, 42h seek, 43h attributes, 44h device
// information. Files live behind a drive's host folder; handles 0-2 are the
// console, whose reads are lines typed with echo and whose writes go to the
// screen and the host untouched.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/pc/calls/dos_call.h"
#include "platform/pc/dos/private/console_input.h"
#include "platform/pc/dos/private/critical_error.h"
#include "platform/pc/dos/private/handles.h"
#include "platform/pc/dos/private/kernel.h"
#include "platform/pc/core/machine.h"

namespace pc {

namespace {

constexpr uint16_t kAttributeReadOnly = 0x01;
constexpr uint16_t kAttributeDirectory = 0x10;
constexpr uint16_t kAttributeArchive = 0x20;
constexpr uint16_t kConsoleDeviceInfo = 0x80D3;  // device, console input and output, special
constexpr uint16_t kFileNotWritten = 0x40;

uint16_t hostError(int error) {
    return (error == ENOENT || error == ENOTDIR) ? dos_error::kFileNotFound : dos_error::kAccessDenied;
}

// A host file made a DOS handle; the descriptor is closed when that fails.
void giveHandle(DosKernel& k, Registers& r, OpenFile file) {
    const auto entry = k.files.add(file);
    if (!entry) {
        ::close(file.descriptor);
        DosKernel::fail(r, dos_error::kTooManyHandles);
        return;
    }
    r.ax = *dos_handles::assign(k, *entry);
}

void create(DosKernel& k, Registers& r) {  // 3Ch
    const ResolvedPath path = k.resolve(readAsciz(k.machine.memory(), FarPtr{r.ds, r.dx}));
    if (path.error != 0 || !path.validName || path.name.empty()) {
        return DosKernel::fail(r, path.error != 0 ? path.error : dos_error::kPathNotFound);
    }
    if (path.isDirectory()) return DosKernel::fail(r, dos_error::kAccessDenied);
    if (!dos_handles::hasFreeHandle(k)) return DosKernel::fail(r, dos_error::kTooManyHandles);
    const DiskCheck check = checkDrive(k, path.drive, DiskAccess::Write);
    if (check.outcome != DiskCheck::Outcome::Proceed) return DosKernel::fail(r, check.error);
    // O_NOFOLLOW: a link of the same name that leads out of the drive is refused.
    const int descriptor =
        ::open(path.hostPathForCreate().c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0) return DosKernel::fail(r, dos_error::kAccessDenied);
    OpenFile file;
    file.access = OpenFile::Access::ReadWrite;
    file.descriptor = descriptor;
    file.drive = path.drive;
    giveHandle(k, r, file);
}

void open(DosKernel& k, Registers& r) {  // 3Dh
    const uint8_t mode = r.al() & 0x07;
    if (mode > 2) return DosKernel::fail(r, dos_error::kInvalidAccess);
    const ResolvedPath path = k.resolve(readAsciz(k.machine.memory(), FarPtr{r.ds, r.dx}));
    if (path.error != 0) return DosKernel::fail(r, path.error);
    if (!path.exists()) return DosKernel::fail(r, dos_error::kFileNotFound);
    if (path.isDirectory()) return DosKernel::fail(r, dos_error::kAccessDenied);
    if (!dos_handles::hasFreeHandle(k)) return DosKernel::fail(r, dos_error::kTooManyHandles);
    const auto access = static_cast<OpenFile::Access>(mode);
    const DiskCheck check =
        checkDrive(k, path.drive, access == OpenFile::Access::Read ? DiskAccess::Read : DiskAccess::Write);
    if (check.outcome != DiskCheck::Outcome::Proceed) return DosKernel::fail(r, check.error);
    static constexpr int kHostModes[] = {O_RDONLY, O_WRONLY, O_RDWR};
    const int descriptor = ::open(path.existing->host.c_str(), kHostModes[mode] | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return DosKernel::fail(r, hostError(errno));
    OpenFile file;
    file.access = access;
    file.descriptor = descriptor;
    file.drive = path.drive;
    giveHandle(k, r, file);
}

void close(DosKernel& k, Registers& r) {  // 3Eh
    const uint16_t error = dos_handles::close(k, r.bx);
    if (error != 0) DosKernel::fail(r, error);
}

void readConsole(DosKernel& k, Registers& r) {
    if (k.consoleLine.empty()) {
        k.consoleLine = console_input::readLine(k, 128) + "\r\n";
        k.console.write(1, '\n');
    }
    const size_t count = std::min<size_t>(r.cx, k.consoleLine.size());
    for (size_t i = 0; i < count; ++i) {
        k.machine.memory().write8(FarPtr{r.ds, uint16_t(r.dx + i)}, uint8_t(k.consoleLine[i]));
    }
    k.consoleLine.erase(0, count);
    r.ax = uint16_t(count);
}

void read(DosKernel& k, Registers& r) {  // 3Fh
    OpenFile* file = dos_handles::lookup(k, r.bx);
    if (file == nullptr) return DosKernel::fail(r, dos_error::kInvalidHandle);
    if (file->kind == OpenFile::Kind::Console) return readConsole(k, r);
    if (!file->canRead()) return DosKernel::fail(r, dos_error::kAccessDenied);
    const DiskCheck check = checkDrive(k, file->drive, DiskAccess::Read);
    if (check.outcome != DiskCheck::Outcome::Proceed) return DosKernel::fail(r, check.error);
    std::vector<uint8_t> bytes(r.cx);
    const ssize_t got = ::pread(file->descriptor, bytes.data(), bytes.size(), off_t(file->position));
    if (got < 0) return DosKernel::fail(r, dos_error::kAccessDenied);
    for (ssize_t i = 0; i < got; ++i) k.machine.memory().write8(FarPtr{r.ds, uint16_t(r.dx + i)}, bytes[size_t(i)]);
    file->position += uint32_t(got);
    r.ax = uint16_t(got);
}

void write(DosKernel& k, Registers& r) {  // 40h
    OpenFile* file = dos_handles::lookup(k, r.bx);
    if (file == nullptr) return DosKernel::fail(r, dos_error::kInvalidHandle);
    std::vector<uint8_t> bytes(r.cx);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = k.machine.memory().read8(FarPtr{r.ds, uint16_t(r.dx + i)});
    if (file->kind == OpenFile::Kind::Console) {
        k.console.write(r.bx == 2 ? 2 : 1, bytes);
        r.ax = r.cx;
        return;
    }
    if (!file->canWrite()) return DosKernel::fail(r, dos_error::kAccessDenied);
    const DiskCheck check = checkDrive(k, file->drive, DiskAccess::Write, true);
    if (check.outcome == DiskCheck::Outcome::Fail) return DosKernel::fail(r, check.error);
    if (check.outcome == DiskCheck::Outcome::PretendDone) {
        r.ax = r.cx;
        return;
    }
    if (bytes.empty()) {  // a write of nothing cuts the file at the position
        if (::ftruncate(file->descriptor, off_t(file->position)) != 0) return DosKernel::fail(r, dos_error::kAccessDenied);
        r.ax = 0;
        return;
    }
    const ssize_t put = ::pwrite(file->descriptor, bytes.data(), bytes.size(), off_t(file->position));
    if (put < 0) return DosKernel::fail(r, dos_error::kAccessDenied);
    file->position += uint32_t(put);
    r.ax = uint16_t(put);
}

void remove(DosKernel& k, Registers& r) {  // 41h
    const ResolvedPath path = k.resolve(readAsciz(k.machine.memory(), FarPtr{r.ds, r.dx}));
    if (path.error != 0) return DosKernel::fail(r, path.error);
    if (!path.exists()) return DosKernel::fail(r, dos_error::kFileNotFound);
    if (path.isDirectory()) return DosKernel::fail(r, dos_error::kAccessDenied);
    const DiskCheck check = checkDrive(k, path.drive, DiskAccess::Write);
    if (check.outcome != DiskCheck::Outcome::Proceed) return DosKernel::fail(r, check.error);
    if (::unlink(path.existing->host.c_str()) != 0) DosKernel::fail(r, dos_error::kAccessDenied);
}

void seek(DosKernel& k, Registers& r) {  // 42h
    OpenFile* file = dos_handles::lookup(k, r.bx);
    if (file == nullptr) return DosKernel::fail(r, dos_error::kInvalidHandle);
    if (r.al() > 2) return DosKernel::fail(r, dos_error::kInvalidFunction);
    const int64_t offset = int32_t((uint32_t(r.cx) << 16) | r.dx);
    int64_t base = 0;
    if (r.al() == 1) base = file->position;
    if (r.al() == 2 && file->kind == OpenFile::Kind::HostFile) {
        struct stat info {};
        if (::fstat(file->descriptor, &info) != 0) return DosKernel::fail(r, dos_error::kAccessDenied);
        base = info.st_size;
    }
    const int64_t target = base + offset;
    if (target < 0 || target > int64_t(UINT32_MAX)) return DosKernel::fail(r, dos_error::kInvalidFunction);
    file->position = file->kind == OpenFile::Kind::Console ? 0 : uint32_t(target);
    r.ax = uint16_t(file->position & 0xFFFF);
    r.dx = uint16_t(file->position >> 16);
}

void attributes(DosKernel& k, Registers& r) {  // 43h: AL 0 get, 1 set
    if (r.al() > 1) return DosKernel::fail(r, dos_error::kInvalidFunction);
    const ResolvedPath path = k.resolve(readAsciz(k.machine.memory(), FarPtr{r.ds, r.dx}));
    if (path.error != 0) return DosKernel::fail(r, path.error);
    if (!path.exists() || path.name.empty()) return DosKernel::fail(r, dos_error::kFileNotFound);
    const bool setting = r.al() == 1;
    const DiskCheck check = checkDrive(k, path.drive, setting ? DiskAccess::Write : DiskAccess::Read);
    if (check.outcome != DiskCheck::Outcome::Proceed) return DosKernel::fail(r, check.error);
    const std::string host = path.existing->host.string();
    struct stat info {};
    if (::stat(host.c_str(), &info) != 0) return DosKernel::fail(r, dos_error::kFileNotFound);
    if (setting) {
        if (path.isDirectory()) return DosKernel::fail(r, dos_error::kAccessDenied);
        const mode_t mode = (r.cx & kAttributeReadOnly) ? (info.st_mode & ~mode_t(0222)) : (info.st_mode | S_IWUSR);
        if (::chmod(host.c_str(), mode & 07777) != 0) DosKernel::fail(r, dos_error::kAccessDenied);
        return;
    }
    uint16_t value = path.isDirectory() ? kAttributeDirectory : kAttributeArchive;
    if (!path.isDirectory() && (info.st_mode & S_IWUSR) == 0) value |= kAttributeReadOnly;
    r.cx = value;
    r.ax = value;
}

void deviceControl(DosKernel& k, Registers& r) {  // 44h
    OpenFile* file = dos_handles::lookup(k, r.bx);
    switch (r.al()) {
        case 0x00:  // get device information
            if (file == nullptr) return DosKernel::fail(r, dos_error::kInvalidHandle);
            r.dx = file->kind == OpenFile::Kind::Console ? kConsoleDeviceInfo
                                                         : uint16_t((file->drive & 0x3F) | kFileNotWritten);
            r.ax = r.dx;
            return;
        case 0x01:  // set device information: the console takes raw/cooked, nothing changes here
            if (file == nullptr) return DosKernel::fail(r, dos_error::kInvalidHandle);
            return;
        case 0x06:  // input status
        case 0x07:  // output status
            if (file == nullptr) return DosKernel::fail(r, dos_error::kInvalidHandle);
            r.setAL(0xFF);
            return;
        default: DosKernel::fail(r, dos_error::kInvalidFunction);
    }
}

}  // namespace

void addFileServices(DosServiceTable& table) {
    table[0x3C] = create;
    table[0x3D] = open;
    table[0x3E] = close;
    table[0x3F] = read;
    table[0x40] = write;
    table[0x41] = remove;
    table[0x42] = seek;
    table[0x43] = attributes;
    table[0x44] = deviceControl;
}

}  // namespace pc
