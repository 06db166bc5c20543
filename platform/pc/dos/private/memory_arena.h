// DOS's memory arena: the chain of memory control blocks over conventional
// memory. It allocates first-fit, joins free neighbours and checks the chain.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pc/calls/mcb_view.h"
#include "platform/pc/core/memory.h"

namespace pc {

class MemoryArena {
public:
    MemoryArena(Memory& memory, uint16_t firstMcb, uint16_t topOfMemory);

    // One free block from the first header to the top of memory.
    void format();

    struct Result {
        uint16_t error = 0;    // 0 on success, else a DOS error code
        uint16_t segment = 0;  // the block (allocate)
        uint16_t largest = 0;  // on "not enough memory": the most that could be had
    };

    Result allocate(uint16_t paragraphs, uint16_t owner);
    uint16_t release(uint16_t blockSegment);
    Result resize(uint16_t blockSegment, uint16_t paragraphs);
    void releaseOwnedBy(uint16_t psp);
    void setOwner(uint16_t blockSegment, uint16_t owner);
    void setName(uint16_t blockSegment, std::string_view name);

    bool intact() const;
    uint16_t firstMcb() const { return first_; }
    uint16_t topOfMemory() const { return top_; }

private:
    // The header of a block, when the chain really leads to it.
    bool findHeader(uint16_t blockSegment) const;
    void joinFreeFollowers(McbView block);
    void split(McbView block, uint16_t paragraphs);

    Memory& memory_;
    uint16_t first_;
    uint16_t top_;
};

}  // namespace pc
