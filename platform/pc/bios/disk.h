// The disk BIOS (INT 13h) of a machine whose disks are host folders. DOS
// opens and names files itself, then lends each open host file to the BIOS
// as a unit; every byte DOS reads or writes moves through INT 13h, one call
// per sector (functions 42h, 43h with a disk transfer packet, calls/int13.h).
// So "a disk call is in progress" is a real state a resident hook can count,
// and, as a real BIOS waits for its controller with interrupts enabled, each
// call lets a little virtual time pass in which the timer and the keyboard
// are served.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/core/machine.h"

namespace pc {

class DiskBios final : public MachinePart {
public:
    static constexpr uint16_t kSectorBytes = 512;
    static constexpr uint64_t kMicrosPerCall = 100;

    explicit DiskBios(Machine& machine);
    static DiskBios& of(Machine& machine) { return machine.part<DiskBios>(); }

    // A host file descriptor the BIOS may move bytes of, as a unit number.
    uint16_t attach(int descriptor);
    void detach(uint16_t unit);

    uint8_t lastStatus() const { return lastStatus_; }

private:
    void int13(Machine& m, Registers& r);
    uint8_t transfer(Machine& m, const Registers& r, bool write);

    std::vector<int> units_;  // unit - 1 -> descriptor, -1 when free
    uint8_t lastStatus_ = 0;
};

}  // namespace pc
