// INT 21h file functions by handle: 3Ch create, 3Dh open, 3Eh close, 3Fh
// read, 40h write, 41h delete, 42h seek, 43h attributes, 44h device
// information, 45h and 46h duplicate a handle, and 56h rename. Files live
// behind a drive's host folder; handles 0-2 start as the console (reads and
// writes: handle_io.h). A device's name (CON, NUL, AUX, PRN, CLOCK$) opens
// the device in any folder.

#include <algorithm>
#include <vector>

#include "platform/pc/calls/dos_text.h"
#include "platform/pc/calls/file_attributes.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/private/critical_error.h"
#include "platform/pc/dos/private/handle_io.h"
#include "platform/pc/dos/private/handles.h"
#include "platform/pc/dos/private/host_files.h"
#include "platform/pc/dos/private/kernel.h"

namespace pc {

namespace {

constexpr uint16_t kConsoleDeviceInfo = 0x80D3;  // device, console input and output, special
constexpr uint16_t kNullDeviceInfo = 0x8084;     // device, the null device
constexpr uint16_t kFileNotWritten = 0x40;

// DOS's read-only attribute keeps a file from being emptied, written or
// deleted, whatever the host would let whoever runs the PC do.
bool readOnly(const ResolvedPath& path) {
    const DosResult<uint16_t> current = host_files::attributes(path);
    return current.ok() && (current.value & file_attribute::ReadOnly) != 0;
}

// A host file made a DOS handle; the descriptor is closed when that fails.
void giveHandle(DosKernel& k, Registers& r, OpenFile file) {
    const auto entry = k.files.add(file);
    if (!entry) {
        host_files::close(file.descriptor);
        DosKernel::fail(r, dos_error::kTooManyHandles);
        return;
    }
    r.ax = *dos_handles::assign(k, *entry);
}

// A device's name in any folder opens the device, never a host file of that
// name: CON shares the console's entry, the others take and give nothing.
void openDevice(DosKernel& k, Registers& r, DosDevice device, OpenFile::Access access) {
    if (!dos_handles::hasFreeHandle(k)) return DosKernel::fail(r, dos_error::kTooManyHandles);
    if (device == DosDevice::Console) {
        k.files.addReference(FileTable::kConsole);
        r.ax = *dos_handles::assign(k, FileTable::kConsole);
        return;
    }
    OpenFile file;
    file.kind = OpenFile::Kind::Device;
    file.access = access;
    giveHandle(k, r, file);
}

void create(DosKernel& k, Registers& r) {  // 3Ch
    const ResolvedPath path = k.resolve(readAsciz(k.machine.memory(), FarPtr{r.ds, r.dx}));
    if (path.error != 0 || !path.validName || path.name.empty()) {
        return DosKernel::fail(r, path.error != 0 ? path.error : dos_error::kPathNotFound);
    }
    if (path.device) return openDevice(k, r, *path.device, OpenFile::Access::ReadWrite);
    if (path.isDirectory()) return DosKernel::fail(r, dos_error::kAccessDenied);
    if (!dos_handles::hasFreeHandle(k)) return DosKernel::fail(r, dos_error::kTooManyHandles);
    const DiskCheck check = checkDrive(k, path.drive, DiskAccess::Write);
    if (check.outcome != DiskCheck::Outcome::Proceed) return DosKernel::fail(r, check.error);
    if (path.exists() && readOnly(path)) return DosKernel::fail(r, dos_error::kAccessDenied);
    const DosResult<int> created = host_files::create(path);
    if (!created.ok()) return DosKernel::fail(r, created.error);
    OpenFile file;
    file.access = OpenFile::Access::ReadWrite;
    file.descriptor = created.value;
    file.drive = path.drive;
    giveHandle(k, r, file);
}

void open(DosKernel& k, Registers& r) {  // 3Dh
    const uint8_t mode = r.al() & 0x07;
    if (mode > 2) return DosKernel::fail(r, dos_error::kInvalidAccess);
    const ResolvedPath path = k.resolve(readAsciz(k.machine.memory(), FarPtr{r.ds, r.dx}));
    if (path.error != 0) return DosKernel::fail(r, path.error);
    const auto access = static_cast<OpenFile::Access>(mode);
    if (path.device) return openDevice(k, r, *path.device, access);
    if (!path.exists()) return DosKernel::fail(r, dos_error::kFileNotFound);
    if (path.isDirectory()) return DosKernel::fail(r, dos_error::kAccessDenied);
    if (!dos_handles::hasFreeHandle(k)) return DosKernel::fail(r, dos_error::kTooManyHandles);
    const DiskCheck check =
        checkDrive(k, path.drive, access == OpenFile::Access::Read ? DiskAccess::Read : DiskAccess::Write);
    if (check.outcome != DiskCheck::Outcome::Proceed) return DosKernel::fail(r, check.error);
    if (access != OpenFile::Access::Read && readOnly(path)) return DosKernel::fail(r, dos_error::kAccessDenied);
    const DosResult<int> opened = host_files::open(path, access);
    if (!opened.ok()) return DosKernel::fail(r, opened.error);
    OpenFile file;
    file.access = access;
    file.descriptor = opened.value;
    file.drive = path.drive;
    giveHandle(k, r, file);
}

void close(DosKernel& k, Registers& r) {  // 3Eh
    const uint16_t error = dos_handles::close(k, r.bx);
    if (error != 0) DosKernel::fail(r, error);
}

void read(DosKernel& k, Registers& r) {  // 3Fh
    const DosResult<uint16_t> got = handle_io::read(k, r.bx, FarPtr{r.ds, r.dx}, r.cx);
    if (!got.ok()) return DosKernel::fail(r, got.error);
    r.ax = got.value;
}

void write(DosKernel& k, Registers& r) {  // 40h
    const DosResult<uint16_t> put = handle_io::write(k, r.bx, FarPtr{r.ds, r.dx}, r.cx);
    if (!put.ok()) return DosKernel::fail(r, put.error);
    r.ax = put.value;
}

void remove(DosKernel& k, Registers& r) {  // 41h
    const ResolvedPath path = k.resolve(readAsciz(k.machine.memory(), FarPtr{r.ds, r.dx}));
    if (path.error != 0) return DosKernel::fail(r, path.error);
    if (!path.exists()) return DosKernel::fail(r, dos_error::kFileNotFound);
    if (path.isDirectory()) return DosKernel::fail(r, dos_error::kAccessDenied);
    const DiskCheck check = checkDrive(k, path.drive, DiskAccess::Write);
    if (check.outcome != DiskCheck::Outcome::Proceed) return DosKernel::fail(r, check.error);
    if (readOnly(path)) return DosKernel::fail(r, dos_error::kAccessDenied);
    const DosStatus removed = host_files::remove(path);
    if (!removed.ok()) DosKernel::fail(r, removed.error);
}

void rename(DosKernel& k, Registers& r) {  // 56h: DS:DX the file, ES:DI its new name
    const ResolvedPath from = k.resolve(readAsciz(k.machine.memory(), FarPtr{r.ds, r.dx}));
    const ResolvedPath to = k.resolve(readAsciz(k.machine.memory(), FarPtr{r.es, r.di}));
    if (from.error != 0) return DosKernel::fail(r, from.error);
    if (to.error != 0) return DosKernel::fail(r, to.error);
    if (from.device || to.device) return DosKernel::fail(r, dos_error::kAccessDenied);
    if (!from.exists() || from.name.empty()) return DosKernel::fail(r, dos_error::kFileNotFound);
    if (to.drive != from.drive) return DosKernel::fail(r, dos_error::kNotSameDevice);
    // Folders keep their names here; a new name must be a free, valid one.
    if (from.isDirectory() || !to.validName || to.name.empty() || to.exists()) {
        return DosKernel::fail(r, dos_error::kAccessDenied);
    }
    const DiskCheck check = checkDrive(k, from.drive, DiskAccess::Write);
    if (check.outcome != DiskCheck::Outcome::Proceed) return DosKernel::fail(r, check.error);
    const DosStatus renamed = host_files::rename(from, to);
    if (!renamed.ok()) DosKernel::fail(r, renamed.error);
}

void duplicate(DosKernel& k, Registers& r) {  // 45h: BX the handle; AX a new one for the same file
    const DosResult<uint16_t> copy = dos_handles::duplicate(k, r.bx);
    if (!copy.ok()) return DosKernel::fail(r, copy.error);
    r.ax = copy.value;
}

void forceDuplicate(DosKernel& k, Registers& r) {  // 46h: CX becomes BX's file, closed first if open
    const uint16_t error = dos_handles::forceDuplicate(k, r.bx, r.cx);
    if (error != 0) DosKernel::fail(r, error);
}

void seek(DosKernel& k, Registers& r) {  // 42h
    OpenFile* file = dos_handles::lookup(k, r.bx);
    if (file == nullptr) return DosKernel::fail(r, dos_error::kInvalidHandle);
    if (r.al() > 2) return DosKernel::fail(r, dos_error::kInvalidFunction);
    const int64_t offset = int32_t((uint32_t(r.cx) << 16) | r.dx);
    int64_t base = 0;
    if (r.al() == 1) base = file->position;
    if (r.al() == 2 && file->kind == OpenFile::Kind::HostFile) {
        const DosResult<uint32_t> size = host_files::size(file->descriptor);
        if (!size.ok()) return DosKernel::fail(r, size.error);
        base = size.value;
    }
    const int64_t target = base + offset;
    if (target < 0 || target > int64_t(UINT32_MAX)) return DosKernel::fail(r, dos_error::kInvalidFunction);
    file->position = file->kind == OpenFile::Kind::HostFile ? uint32_t(target) : 0;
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
    const DosResult<uint16_t> current = host_files::attributes(path);
    if (!current.ok()) return DosKernel::fail(r, current.error);
    if (setting) {
        if (path.isDirectory()) return DosKernel::fail(r, dos_error::kAccessDenied);
        const DosStatus set = host_files::setReadOnly(path, (r.cx & file_attribute::ReadOnly) != 0);
        if (!set.ok()) DosKernel::fail(r, set.error);
        return;
    }
    r.cx = current.value;
    r.ax = current.value;
}

bool hasInput(const OpenFile& file) {
    const DosResult<uint32_t> size = host_files::size(file.descriptor);
    return size.ok() && file.position < size.value;
}

void deviceControl(DosKernel& k, Registers& r) {  // 44h
    OpenFile* file = dos_handles::lookup(k, r.bx);
    switch (r.al()) {
        case 0x00:  // get device information
            if (file == nullptr) return DosKernel::fail(r, dos_error::kInvalidHandle);
            switch (file->kind) {
                case OpenFile::Kind::Console: r.dx = kConsoleDeviceInfo; break;
                case OpenFile::Kind::Device: r.dx = kNullDeviceInfo; break;
                case OpenFile::Kind::HostFile: r.dx = uint16_t((file->drive & 0x3F) | kFileNotWritten); break;
            }
            r.ax = r.dx;
            return;
        case 0x01:  // set device information: the console takes raw/cooked, nothing changes here
            if (file == nullptr) return DosKernel::fail(r, dos_error::kInvalidHandle);
            return;
        case 0x06:  // input status: a file has input until its end
            if (file == nullptr) return DosKernel::fail(r, dos_error::kInvalidHandle);
            r.setAL(file->kind == OpenFile::Kind::HostFile && !hasInput(*file) ? 0x00 : 0xFF);
            return;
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
    table[0x45] = duplicate;
    table[0x46] = forceDuplicate;
    table[0x56] = rename;
}

}  // namespace pc
