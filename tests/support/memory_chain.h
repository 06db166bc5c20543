// The virtual PC's chain of memory control blocks as tests compare it.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {
class Machine;
}

namespace quiltest {

struct MemoryBlock {
    uint16_t segment;  // of the control block
    uint8_t type;      // 'M' in the middle, 'Z' last
    uint16_t owner;    // 0: free
    uint16_t size;     // paragraphs
    friend bool operator==(const MemoryBlock&, const MemoryBlock&) = default;
};

// The chain from its first block, free neighbours taken as one: DOS joins them
// when it next walks the chain.
std::vector<MemoryBlock> MemoryChain(pc::Machine& machine);

}  // namespace quiltest
