/*
 * Walks the control blocks from the first one until it reaches a block whose type is not the
 * middle kind, recording each block but folding a free block into a preceding free entry.
 */
#include "tests/support/memory_chain.h"

#include "platform/pc/calls/int21.h"
#include "platform/pc/calls/mcb_view.h"
#include "platform/pc/core/machine.h"

namespace quiltest {

std::vector<MemoryBlock> MemoryChain(pc::Machine& machine) {
    std::vector<MemoryBlock> chain;
    pc::McbView block(machine.memory(), pc::int21::firstMemoryBlock(machine));
    for (;;) {
        if (!chain.empty() && block.isFree() && chain.back().owner == 0) {
            // The type comes from the later block, so a free last block makes the merged entry
            // last. Its header paragraph is counted too: free sizes 10 and 5 become 16.
            chain.back().type = block.type();
            chain.back().size = uint16_t(chain.back().size + block.size() + 1);
        } else {
            chain.push_back(MemoryBlock{block.segment(), block.type(), block.owner(), block.size()});
        }
        if (block.type() != pc::McbView::kMiddle) return chain;
        block = block.next();
    }
}

}  // namespace quiltest
