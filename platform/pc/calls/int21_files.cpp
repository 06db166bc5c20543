// INT 21h file functions by handle: 3Ch..46h.
#include "platform/pc/calls/int21.h"
#include "platform/pc/core/machine.h"

namespace pc::int21 {

namespace {

// Shared setup for functions that take a path in DS:DX. Callers add AL, CX or ES:DI afterwards.
Registers withPath(uint8_t function, FarPtr path) {
    Registers r;
    r.setAH(function);
    r.ds = path.segment;
    r.dx = path.offset;
    return r;
}

// AX is taken as the error code only when carry is set. Otherwise the error is 0.
DosStatus status(const Registers& r) { return DosStatus{r.carry() ? r.ax : uint16_t(0)}; }

// value is filled only when carry is clear. Callers pass r.ax or similar either way, and on
// failure it is dropped: carry set with AX = 2 gives error 2 and an empty value.
template <class T>
DosResult<T> result(const Registers& r, T value) {
    DosResult<T> out;
    out.error = r.carry() ? r.ax : uint16_t(0);
    if (!r.carry()) out.value = value;
    return out;
}

// Read and write share one register layout: BX handle, CX byte count, DS:DX buffer.
Registers handleTransfer(uint8_t function, uint16_t handle, FarPtr buffer, uint16_t count) {
    Registers r;
    r.setAH(function);
    r.bx = handle;
    r.cx = count;
    r.ds = buffer.segment;
    r.dx = buffer.offset;
    return r;
}

}  // namespace

DosResult<uint16_t> createFile(Machine& machine, FarPtr path, uint16_t attributes) {
    Registers r = withPath(0x3C, path);
    r.cx = attributes;
    r = call(machine, r);
    return result(r, r.ax);
}

DosResult<uint16_t> openFile(Machine& machine, FarPtr path, uint8_t mode) {
    Registers r = withPath(0x3D, path);
    r.setAL(mode);
    r = call(machine, r);
    return result(r, r.ax);
}

// The Access values are the AL modes 0 to 2. Any other AL goes through the uint8_t overload.
DosResult<uint16_t> openFile(Machine& machine, FarPtr path, Access access) {
    return openFile(machine, path, static_cast<uint8_t>(access));
}

DosStatus closeFile(Machine& machine, uint16_t handle) {
    Registers r;
    r.setAH(0x3E);
    r.bx = handle;
    return status(call(machine, r));
}

DosResult<uint16_t> readFile(Machine& machine, uint16_t handle, FarPtr buffer, uint16_t count) {
    const Registers r = call(machine, handleTransfer(0x3F, handle, buffer, count));
    // AX is the count actually moved, which can be smaller than count.
    return result(r, r.ax);
}

DosResult<uint16_t> writeFile(Machine& machine, uint16_t handle, FarPtr buffer, uint16_t count) {
    const Registers r = call(machine, handleTransfer(0x40, handle, buffer, count));
    return result(r, r.ax);
}

DosStatus deleteFile(Machine& machine, FarPtr path) { return status(call(machine, withPath(0x41, path))); }

DosStatus renameFile(Machine& machine, FarPtr from, FarPtr to) {
    Registers r = withPath(0x56, from);
    r.es = to.segment;
    r.di = to.offset;
    return status(call(machine, r));
}

DosResult<uint32_t> seek(Machine& machine, uint16_t handle, int32_t offset, SeekFrom from) {
    Registers r;
    r.setAH(0x42);
    r.setAL(static_cast<uint8_t>(from));
    r.bx = handle;
    // The signed offset is split into CX:DX by its two's-complement bits, so -1 gives CX = FFFFh
    // and DX = FFFFh.
    r.cx = uint16_t(uint32_t(offset) >> 16);
    r.dx = uint16_t(uint32_t(offset) & 0xFFFF);
    r = call(machine, r);
    // The new position comes back in DX:AX. For example DX = 1 and AX = 0 give 65536.
    return result(r, (uint32_t(r.dx) << 16) | r.ax);
}

DosResult<uint16_t> getAttributes(Machine& machine, FarPtr path) {
    Registers r = withPath(0x43, path);
    // AL 0 reads the attributes, which come back in CX; setAttributes uses AL 1.
    r.setAL(0);
    r = call(machine, r);
    return result(r, r.cx);
}

DosStatus setAttributes(Machine& machine, FarPtr path, uint16_t attributes) {
    Registers r = withPath(0x43, path);
    r.setAL(1);
    r.cx = attributes;
    return status(call(machine, r));
}

DosResult<uint16_t> deviceInformation(Machine& machine, uint16_t handle) {
    Registers r;
    r.ax = 0x4400;
    r.bx = handle;
    r = call(machine, r);
    return result(r, r.dx);
}

DosResult<bool> inputReady(Machine& machine, uint16_t handle) {
    Registers r;
    r.ax = 0x4406;
    r.bx = handle;
    r = call(machine, r);
    // Only AL = FFh counts as ready; any other value reports false.
    return result(r, r.al() == 0xFF);
}

DosResult<uint16_t> duplicateHandle(Machine& machine, uint16_t handle) {
    Registers r;
    r.setAH(0x45);
    r.bx = handle;
    r = call(machine, r);
    return result(r, r.ax);
}

DosStatus forceDuplicateHandle(Machine& machine, uint16_t handle, uint16_t to) {
    Registers r;
    r.setAH(0x46);
    r.bx = handle;
    // `to` goes in CX; the handle it is made to share goes in BX.
    r.cx = to;
    return status(call(machine, r));
}

}  // namespace pc::int21
