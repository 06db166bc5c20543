// Typed calls of the disk BIOS (INT 13h) of this machine, whose disks are
// host folders. DOS moves the bytes of its files through it a sector at a
// time: functions 42h (read) and 43h (write) with DS:SI at a disk transfer
// packet that names the file (a unit the BIOS holds for DOS), the position in
// it, the count of bytes (at most a sector) and the buffer. The BIOS answers
// with the carry flag and a status in AH, and the count it moved.
#pragma once

#include <cstdint>

#include "platform/pc/core/memory.h"

namespace pc {

class Machine;

// The packet at DS:SI: +0 size (16), +2 count, +4 buffer (offset, segment),
// +8 position (dword), +12 unit.
class DiskPacket {
public:
    static constexpr uint8_t kBytes = 16;

    DiskPacket(Memory& memory, FarPtr at) : memory_(memory), at_(at) {}

    FarPtr address() const { return at_; }
    void set(uint16_t unit, uint32_t position, uint16_t count, FarPtr buffer);
    uint16_t unit() const;
    uint32_t position() const;
    uint16_t count() const;
    void setCount(uint16_t count);
    FarPtr buffer() const;

private:
    Memory& memory_;
    FarPtr at_;
};

namespace int13 {

inline constexpr uint8_t kStatusOk = 0x00;
inline constexpr uint8_t kStatusBadCommand = 0x01;
inline constexpr uint8_t kStatusNotFound = 0x04;  // no such unit
inline constexpr uint8_t kStatusFailed = 0x20;    // the host refused the transfer

// 42h / 43h: moves the packet's bytes; the status (0 when it worked).
uint8_t read(Machine& machine, uint8_t drive, FarPtr packet);
uint8_t write(Machine& machine, uint8_t drive, FarPtr packet);
// 00h: resets the disk system; the status.
uint8_t reset(Machine& machine, uint8_t drive);

}  // namespace int13
}  // namespace pc
