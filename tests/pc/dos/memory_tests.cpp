// DOS memory: a real chain of memory control blocks behind 48h/49h/4Ah, found
// through the list of lists (52h) as a resident program finds it.

#include <vector>

#include "platform/pc/calls/dos_error.h"
#include "platform/pc/calls/mcb_view.h"
#include "tests/pc/support/dos_fixture.h"

namespace pc::testing {
namespace {

struct Block {
    char type;
    uint16_t owner;
    uint16_t size;
};

class DosMemory : public DosTest {
protected:
    // The chain as a program walks it: from the first block (52h) to the 'Z' block.
    std::vector<Block> chain() {
        McbView block(machine.memory(), int21::firstMemoryBlock(machine));
        std::vector<Block> blocks;
        for (int guard = 0; guard < 1000; ++guard) {
            blocks.push_back({char(block.type()), block.owner(), block.size()});
            if (block.type() != McbView::kMiddle) break;
            block = block.next();
        }
        EXPECT_EQ(blocks.back().type, McbView::kLast);
        EXPECT_EQ(block.next().segment(), 0xA000);  // the chain fills conventional memory
        return blocks;
    }

    int21::Allocation allocate(uint16_t paragraphs) { return int21::allocateMemory(machine, paragraphs); }
};

TEST_F(DosMemory, AllocateResizeAndFreeKeepTheChainWhole) {
    const size_t before = chain().size();
    const uint16_t first = allocate(0x10).segment;
    const uint16_t second = allocate(0x20).segment;
    EXPECT_EQ(second, first + 0x11);  // first fit, right behind

    const uint16_t owner = int21::getCurrentPsp(machine);
    EXPECT_EQ(McbView(machine.memory(), uint16_t(first - 1)).owner(), owner);

    EXPECT_TRUE(int21::freeMemory(machine, first).ok());
    EXPECT_TRUE(int21::resizeMemory(machine, second, 0x40).ok());
    EXPECT_EQ(McbView(machine.memory(), uint16_t(second - 1)).size(), 0x40);
    EXPECT_EQ(allocate(0x10).segment, first);  // the freed hole is used again

    int21::freeMemory(machine, second);
    int21::freeMemory(machine, first);
    allocate(0xFFFF);  // as DOS, free neighbours are joined when an allocation walks past them
    EXPECT_EQ(chain().size(), before);
}

TEST_F(DosMemory, FailuresReportTheLargestBlockAndBadBlocks) {
    const int21::Allocation tooMuch = allocate(0xFFFF);
    EXPECT_EQ(tooMuch.error, dos_error::kNotEnoughMemory);
    EXPECT_GT(tooMuch.largest, 0x8000);
    EXPECT_TRUE(allocate(tooMuch.largest).ok());                // exactly the largest fits
    EXPECT_EQ(allocate(1).error, dos_error::kNotEnoughMemory);  // and then nothing is left

    EXPECT_EQ(int21::freeMemory(machine, 0x1234).error, dos_error::kInvalidBlock);  // no block starts there
}

TEST_F(DosMemory, GrowingIntoAnOccupiedNeighbourFails) {
    const uint16_t first = allocate(0x10).segment;
    allocate(0x10);
    const int21::Allocation grow = int21::resizeMemory(machine, first, 0x30);
    EXPECT_EQ(grow.error, dos_error::kNotEnoughMemory);
    EXPECT_EQ(grow.largest, 0x10);  // the most it can be
}

}  // namespace
}  // namespace pc::testing
