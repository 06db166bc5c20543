/*
 * Reads and writes the disk transfer packet in PC memory and issues the disk BIOS calls that use
 * it. DiskPacket holds only a Memory reference and a far address, so each getter reads the current
 * bytes, including a count the BIOS may have rewritten. set must run before read or write point
 * DS:SI at the packet. The int13 calls fold the carry flag and AH into one status byte.
 */
#include "platform/pc/calls/int13.h"

#include "platform/pc/core/machine.h"
#include "platform/pc/core/registers.h"

namespace pc {

namespace {
// Byte offsets inside the packet, relative to at_.
constexpr uint16_t kSize = 0, kCount = 2, kBuffer = 4, kPosition = 8, kUnit = 12;
}  // namespace

void DiskPacket::set(uint16_t unit, uint32_t position, uint16_t count, FarPtr buffer) {
    // The size byte and a zero byte together fill the word at +0.
    memory_.write8(at_ + kSize, kBytes);
    memory_.write8(at_ + uint16_t(kSize + 1), 0);
    memory_.write16(at_ + kCount, count);
    memory_.writeFar((at_ + kBuffer).linear(), buffer);
    memory_.write16(at_ + kPosition, uint16_t(position & 0xFFFF));
    // The dword position is stored low word first, and position() joins the two words back in the
    // same order.
    memory_.write16(at_ + uint16_t(kPosition + 2), uint16_t(position >> 16));
    memory_.write16(at_ + kUnit, unit);
    // Zeroing the high word of the unit field fills the packet to its 16 bytes.
    memory_.write16(at_ + uint16_t(kUnit + 2), 0);
}

uint16_t DiskPacket::unit() const { return memory_.read16(at_ + kUnit); }

uint32_t DiskPacket::position() const {
    return uint32_t(memory_.read16(at_ + kPosition)) | (uint32_t(memory_.read16(at_ + uint16_t(kPosition + 2))) << 16);
}

uint16_t DiskPacket::count() const { return memory_.read16(at_ + kCount); }
void DiskPacket::setCount(uint16_t count) { memory_.write16(at_ + kCount, count); }
FarPtr DiskPacket::buffer() const { return memory_.readFar((at_ + kBuffer).linear()); }

namespace int13 {

namespace {

uint8_t call(Machine& machine, uint8_t function, uint8_t drive, FarPtr packet) {
    Registers r;
    r.setAH(function);
    r.setDL(drive);
    r.ds = packet.segment;
    r.si = packet.offset;
    machine.interrupt(0x13, r);
    // Carry clear gives kStatusOk whatever AH holds. Carry set with AH 0 becomes kStatusFailed, so
    // a failure can never read as success.
    return r.carry() ? (r.ah() != 0 ? r.ah() : kStatusFailed) : kStatusOk;
}

}  // namespace

uint8_t read(Machine& machine, uint8_t drive, FarPtr packet) { return call(machine, 0x42, drive, packet); }
uint8_t write(Machine& machine, uint8_t drive, FarPtr packet) { return call(machine, 0x43, drive, packet); }
// reset passes a null packet address; only AH and DL take part.
uint8_t reset(Machine& machine, uint8_t drive) { return call(machine, 0x00, drive, FarPtr{}); }

}  // namespace int13
}  // namespace pc
