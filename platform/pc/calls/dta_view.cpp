/*
 * Reads and writes the fields of a disk transfer area at a fixed far address. Each accessor goes
 * straight to memory and keeps no copy, so it sees whatever DOS or the program last stored.
 * setSearch fills the reserved search state at offsets 00h to 14h and restarts the next-entry
 * index at 0. setSearchNext and setSearchListing then update that state between searches. setFound
 * writes the entry found, from offset 15h up to kBytes.
 */
#include "platform/pc/calls/dta_view.h"

#include "platform/pc/calls/dos_text.h"

namespace pc {

namespace {
constexpr uint16_t kStateAttributes = 0x00;
constexpr uint16_t kStatePattern = 0x01;  // 11 bytes
constexpr uint16_t kStateFolder = 0x0C;
constexpr uint16_t kStateNext = 0x0E;
constexpr uint16_t kStateDrive = 0x10;
// The listing takes offsets 11h to 14h, so the reserved state ends exactly where the found
// attribute starts at 15h.
constexpr uint16_t kStateListing = 0x11;  // 4 bytes, the last of the 21 reserved
constexpr uint16_t kPatternLength = 11;
constexpr uint16_t kAttribute = 0x15;
constexpr uint16_t kTime = 0x16;
constexpr uint16_t kDate = 0x18;
constexpr uint16_t kSize = 0x1A;
constexpr uint16_t kName = 0x1E;  // 13 bytes, NUL-terminated
constexpr size_t kNameBytes = 13;
}  // namespace

uint8_t DtaView::searchAttributes() const { return memory_.read8(at_ + kStateAttributes); }

std::string DtaView::searchPattern() const {
    std::string pattern;
    for (uint16_t i = 0; i < kPatternLength; ++i)
        pattern.push_back(char(memory_.read8(at_ + uint16_t(kStatePattern + i))));
    return pattern;
}

uint16_t DtaView::searchFolder() const { return memory_.read16(at_ + kStateFolder); }
uint16_t DtaView::searchNext() const { return memory_.read16(at_ + kStateNext); }
uint8_t DtaView::searchDrive() const { return memory_.read8(at_ + kStateDrive); }

uint32_t DtaView::searchListing() const {
    // Stored as two words, low first: a listing of 00012345h holds 2345h at 11h and 0001h at 13h.
    return memory_.read16(at_ + kStateListing) | uint32_t(memory_.read16(at_ + uint16_t(kStateListing + 2))) << 16;
}

void DtaView::setSearch(uint8_t attributes, std::string_view pattern, uint16_t folder, uint8_t drive,
                        uint32_t listing) {
    memory_.write8(at_ + kStateAttributes, attributes);
    for (uint16_t i = 0; i < kPatternLength; ++i) {
        // Shorter patterns are padded with blanks and longer ones cut at 11, so "QUIL" is stored
        // as QUIL followed by seven spaces.
        memory_.write8(at_ + uint16_t(kStatePattern + i), i < pattern.size() ? uint8_t(pattern[i]) : uint8_t(' '));
    }
    memory_.write16(at_ + kStateFolder, folder);
    memory_.write16(at_ + kStateNext, 0);
    memory_.write8(at_ + kStateDrive, drive);
    setSearchListing(listing);
}

void DtaView::setSearchNext(uint16_t index) { memory_.write16(at_ + kStateNext, index); }

void DtaView::setSearchListing(uint32_t listing) {
    memory_.write16(at_ + kStateListing, uint16_t(listing));
    memory_.write16(at_ + uint16_t(kStateListing + 2), uint16_t(listing >> 16));
}

uint8_t DtaView::attribute() const { return memory_.read8(at_ + kAttribute); }
uint16_t DtaView::time() const { return memory_.read16(at_ + kTime); }
uint16_t DtaView::date() const { return memory_.read16(at_ + kDate); }

uint32_t DtaView::size() const {
    return uint32_t(memory_.read16(at_ + kSize)) | (uint32_t(memory_.read16(at_ + uint16_t(kSize + 2))) << 16);
}

// Reads at most 13 bytes, so a name without a NUL stops at offset 2Ah, the DTA's last byte.
std::string DtaView::name() const { return readAsciz(memory_, at_ + kName, kNameBytes); }

void DtaView::setFound(uint8_t attribute, uint16_t time, uint16_t date, uint32_t size, std::string_view name) {
    memory_.write8(at_ + kAttribute, attribute);
    memory_.write16(at_ + kTime, time);
    memory_.write16(at_ + kDate, date);
    memory_.write16(at_ + kSize, uint16_t(size & 0xFFFF));
    memory_.write16(at_ + uint16_t(kSize + 2), uint16_t(size >> 16));
    // The name is cut to 12 characters so that its NUL still falls within the 13-byte field.
    writeAsciz(memory_, at_ + kName, name.substr(0, kNameBytes - 1));
}

}  // namespace pc
