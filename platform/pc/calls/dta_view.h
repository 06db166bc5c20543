// The disk transfer area as find first/next (functions 4Eh, 4Fh) use it: 21
// reserved bytes in which DOS keeps the state of the search, then the entry
// found: attribute, time, date, size and name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/core/memory.h"

namespace pc {

class DtaView {
public:
    static constexpr uint16_t kBytes = 0x2B;

    DtaView(Memory& memory, FarPtr at) : memory_(memory), at_(at) {}

    FarPtr address() const { return at_; }

    // The search state DOS keeps (DOS's own: programs only pass it on).
    uint8_t searchAttributes() const;
    std::string searchPattern() const;  // 11 characters, FCB style ("QUIL    ANS")
    uint16_t searchFolder() const;      // which folder of DOS's searches
    uint16_t searchNext() const;        // the next entry of that folder to look at
    uint8_t searchDrive() const;        // 0 = A:
    uint32_t searchListing() const;     // which listing of that folder the search steps through
    void setSearch(uint8_t attributes, std::string_view pattern, uint16_t folder, uint8_t drive, uint32_t listing);
    void setSearchNext(uint16_t index);
    void setSearchListing(uint32_t listing);

    // The entry found.
    uint8_t attribute() const;
    uint16_t time() const;  // hours << 11 | minutes << 5 | seconds / 2
    uint16_t date() const;  // (year - 1980) << 9 | month << 5 | day
    uint32_t size() const;
    std::string name() const;  // "QUIL.ANS"
    void setFound(uint8_t attribute, uint16_t time, uint16_t date, uint32_t size, std::string_view name);

private:
    Memory& memory_;
    FarPtr at_;
};

}  // namespace pc
