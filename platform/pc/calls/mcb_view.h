// A memory control block: the 16-byte header one paragraph before each block
// of conventional memory, by which DOS chains them. Type 'M' (another block
// follows) or 'Z' (the last), the owner's PSP segment (0 = free), the size in
// paragraphs and, from DOS 4 on, the owner's name. DOS keeps the chain; a
// program may walk it (function 52h gives the first block).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/core/memory.h"

namespace pc {

class McbView {
public:
    static constexpr uint8_t kMiddle = 'M';
    static constexpr uint8_t kLast = 'Z';

    McbView(Memory& memory, uint16_t segment) : memory_(&memory), segment_(segment) {}

    uint16_t segment() const { return segment_; }
    uint16_t blockSegment() const { return uint16_t(segment_ + 1); }
    uint8_t type() const;
    void setType(uint8_t type);
    uint16_t owner() const;
    void setOwner(uint16_t psp);
    uint16_t size() const;
    void setSize(uint16_t paragraphs);
    std::string name() const;
    void setName(std::string_view name);
    bool isLast() const { return type() == kLast; }
    bool isFree() const { return owner() == 0; }
    bool valid() const { return type() == kMiddle || type() == kLast; }
    McbView next() const { return McbView(*memory_, uint16_t(segment_ + size() + 1)); }

private:
    uint32_t base() const { return uint32_t(segment_) << 4; }
    Memory* memory_;
    uint16_t segment_;
};

}  // namespace pc
