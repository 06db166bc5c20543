/*
 * Serves INT 13h over host file descriptors lent as units: attach gives a 1-based unit, and
 * functions 42h and 43h read the packet at DS:SI and move at most one sector with pread or pwrite
 * at the packet's position. Function 01h reports the saved status without advancing time. Every
 * other call enables interrupts, advances virtual time and saves its status for the next 01h.
 */
#include "platform/pc/bios/disk.h"

#include <unistd.h>

#include <algorithm>
#include <array>

#include "platform/pc/calls/int13.h"

namespace pc {

DiskBios::DiskBios(Machine& machine) {
    machine.setVector(0x13,
                      machine.allocateRomEntry([this](Machine& m, Registers& r) { int13(m, r); }, "INT 13h disk BIOS"));
}

uint16_t DiskBios::attach(int descriptor) {
    // The lowest free slot is reused: with units 1 to 3 attached and unit 2 detached, the next
    // attach returns 2.
    for (size_t i = 0; i < units_.size(); ++i) {
        if (units_[i] < 0) {
            units_[i] = descriptor;
            return uint16_t(i + 1);
        }
    }
    units_.push_back(descriptor);
    return uint16_t(units_.size());
}

void DiskBios::detach(uint16_t unit) {
    // Out-of-range units are ignored, and the descriptor itself is left open here.
    if (unit >= 1 && unit <= units_.size()) units_[unit - 1] = -1;
}

void DiskBios::int13(Machine& m, Registers& r) {
    if (r.ah() == 0x01) {  // status of the last operation: the controller is not asked
        r.setAL(lastStatus_);
        r.setAH(int13::kStatusOk);
        r.setCarry(false);
        return;
    }
    // The controller works while the timer and the keyboard are served.
    m.sti();
    m.advanceMicros(kMicrosPerCall);
    uint8_t status = int13::kStatusOk;
    switch (r.ah()) {
        case 0x00: break;  // reset: the heads are recalibrated
        case 0x42: status = transfer(m, r, false); break;
        case 0x43: status = transfer(m, r, true); break;
        default: status = int13::kStatusBadCommand; break;
    }
    lastStatus_ = status;
    r.setAH(status);
    r.setCarry(status != int13::kStatusOk);
}

uint8_t DiskBios::transfer(Machine& m, const Registers& r, bool write) {
    DiskPacket packet(m.memory(), FarPtr{r.ds, r.si});
    const uint16_t unit = packet.unit();
    const uint16_t count = std::min<uint16_t>(packet.count(), kSectorBytes);
    // The count is zeroed before any check, so a failed call reports no bytes moved.
    packet.setCount(0);
    if (unit == 0 || unit > units_.size() || units_[unit - 1] < 0) return int13::kStatusNotFound;

    const int descriptor = units_[unit - 1];
    const FarPtr buffer = packet.buffer();
    std::array<uint8_t, kSectorBytes> bytes{};
    ssize_t moved = 0;
    if (write) {
        m.memory().copyOut(buffer, std::span(bytes).first(count));
        moved = ::pwrite(descriptor, bytes.data(), count, off_t(packet.position()));
    } else {
        moved = ::pread(descriptor, bytes.data(), count, off_t(packet.position()));
        // A short read copies only the bytes read; at end of file nothing is copied and the call
        // succeeds with count 0.
        if (moved > 0) m.memory().copyIn(buffer, std::span(bytes).first(size_t(moved)));
    }
    if (moved < 0) return int13::kStatusFailed;
    packet.setCount(uint16_t(moved));
    return int13::kStatusOk;
}

}  // namespace pc
