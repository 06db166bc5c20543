/*
 * Reads and writes DOS's fixed data area in emulated memory through dos_layout offsets, so each
 * field lives in guest memory where programs can see it too. initialise clears the area and sets
 * starting values. InDosScope raises the InDOS byte for one C++ scope, and InDosRelease lowers it
 * by at most one for a scope, each undoing its change in its destructor.
 */
#include "platform/pc/dos/private/data_area.h"

namespace pc {

using namespace dos_layout;

void DosDataArea::initialise(uint16_t firstMcb) {
    // Clears the whole area first, so any field not set below starts at zero.
    for (uint16_t offset = 0; offset < 0x0800; ++offset) memory_.write8(at(offset), 0);
    memory_.write16(at(kFirstMcbWord), firstMcb);
    memory_.write8(at(kLastDrive), 26);
    // A block-device header, so that a critical-error handler finds a plausible BP:SI.
    memory_.write16(at(kDiskDeviceHeader), 0xFFFF);
    memory_.write16(at(uint16_t(kDiskDeviceHeader + 2)), 0xFFFF);
    memory_.write16(at(uint16_t(kDiskDeviceHeader + 4)), 0x0000);
    // Drive index 2 is C:, since drives count from A: = 0.
    setCurrentDrive(2);
    setBreakFlag(0);
    setInDos(0);
    setCurrentPsp(0);
}

uint8_t DosDataArea::inDos() const { return memory_.read8(at(kInDos)); }
void DosDataArea::setInDos(uint8_t value) { memory_.write8(at(kInDos), value); }

uint16_t DosDataArea::currentPsp() const { return memory_.read16(at(kPspWordSwappable)); }

// The PSP segment is kept in two words. Both are written so readers of either agree, although
// currentPsp reads only the swappable one.
void DosDataArea::setCurrentPsp(uint16_t segment) {
    memory_.write16(at(kPspWordSwappable), segment);
    memory_.write16(at(kPspWordOld), segment);
}

FarPtr DosDataArea::dta() const { return memory_.readFar(at(kDta).linear()); }
void DosDataArea::setDta(FarPtr dta) { memory_.writeFar(at(kDta).linear(), dta); }

uint8_t DosDataArea::currentDrive() const { return memory_.read8(at(kCurrentDrive)); }
void DosDataArea::setCurrentDrive(uint8_t drive) { memory_.write8(at(kCurrentDrive), drive); }

uint8_t DosDataArea::breakFlag() const { return memory_.read8(at(kBreakFlag)); }
void DosDataArea::setBreakFlag(uint8_t on) { memory_.write8(at(kBreakFlag), on ? 1 : 0); }

uint8_t DosDataArea::errorMode() const { return memory_.read8(at(kErrorMode)); }
void DosDataArea::setErrorMode(uint8_t value) { memory_.write8(at(kErrorMode), value); }

uint16_t DosDataArea::returnCode() const { return memory_.read16(at(kReturnCode)); }

// The status goes in the low byte and the termination kind in the high byte: status 3 with a
// Termination of value 1 gives 0x0103.
void DosDataArea::setReturnCode(uint8_t status, Termination how) {
    memory_.write16(at(kReturnCode), uint16_t(status | (uint16_t(how) << 8)));
}

uint16_t DosDataArea::firstMcb() const { return memory_.read16(at(kFirstMcbWord)); }

InDosScope::InDosScope(DosDataArea& data) : data_(data) { data_.setInDos(uint8_t(data_.inDos() + 1)); }

// Stops at zero in case the counter was cleared inside the scope.
InDosScope::~InDosScope() {
    if (data_.inDos() > 0) data_.setInDos(uint8_t(data_.inDos() - 1));
}

// Records 1 if it lowered the counter and 0 if it found it at zero, so the destructor adds back
// exactly what was taken.
InDosRelease::InDosRelease(DosDataArea& data) : data_(data), released_(data.inDos() > 0 ? 1 : 0) {
    data_.setInDos(uint8_t(data_.inDos() - released_));
}

InDosRelease::~InDosRelease() { data_.setInDos(uint8_t(data_.inDos() + released_)); }

}  // namespace pc
