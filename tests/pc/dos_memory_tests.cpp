// DOS memory: a real chain of memory control blocks behind 48h/49h/4Ah, found
// through the list of lists (52h) as a resident program finds it.

#include <vector>

#include "platform/pc/dos/private/mcb.h"
#include "tests/pc/dos_fixture.h"

namespace pc::testing {
namespace {

struct Block {
    char type;
    uint16_t owner;
    uint16_t size;
};

class DosMemory : public DosTest {
protected:
    // The chain as a program walks it: from the word below the list of lists to the 'Z' block.
    std::vector<Block> chain() {
        Registers list;
        list.ax = 0x5200;
        list = dos(list);
        uint16_t segment = machine.memory().read16(FarPtr{list.es, uint16_t(list.bx - 2)});
        std::vector<Block> blocks;
        for (int guard = 0; guard < 1000; ++guard) {
            McbView block(machine.memory(), segment);
            blocks.push_back({char(block.type()), block.owner(), block.size()});
            if (block.type() != 'M') break;
            segment = uint16_t(segment + block.size() + 1);
        }
        EXPECT_EQ(blocks.back().type, 'Z');
        EXPECT_EQ(segment + blocks.back().size + 1, 0xA000);  // the chain fills conventional memory
        return blocks;
    }

    Registers allocate(uint16_t paragraphs) {
        Registers r;
        r.ax = 0x4800;
        r.bx = paragraphs;
        return dos(r);
    }
};

TEST_F(DosMemory, AllocateResizeAndFreeKeepTheChainWhole) {
    const size_t before = chain().size();
    const uint16_t first = allocate(0x10).ax;
    const uint16_t second = allocate(0x20).ax;
    EXPECT_EQ(second, first + 0x11);  // first fit, right behind

    Registers psp;
    psp.ax = 0x5100;
    const uint16_t owner = dos(psp).bx;
    EXPECT_EQ(McbView(machine.memory(), uint16_t(first - 1)).owner(), owner);

    Registers release;
    release.ax = 0x4900;
    release.es = first;
    EXPECT_FALSE(dos(release).carry());
    Registers grow;
    grow.ax = 0x4A00;
    grow.es = second;
    grow.bx = 0x40;
    EXPECT_FALSE(dos(grow).carry());
    EXPECT_EQ(McbView(machine.memory(), uint16_t(second - 1)).size(), 0x40);
    EXPECT_EQ(allocate(0x10).ax, first);  // the freed hole is used again

    release.es = second;
    dos(release);
    release.es = first;
    dos(release);
    allocate(0xFFFF);  // as DOS, free neighbours are joined when an allocation walks past them
    EXPECT_EQ(chain().size(), before);
}

TEST_F(DosMemory, FailuresReportTheLargestBlockAndBadBlocks) {
    const Registers tooMuch = allocate(0xFFFF);
    EXPECT_TRUE(tooMuch.carry());
    EXPECT_EQ(tooMuch.ax, 8);
    EXPECT_GT(tooMuch.bx, 0x8000);
    EXPECT_FALSE(allocate(tooMuch.bx).carry());  // exactly the largest fits
    EXPECT_EQ(allocate(1).ax, 8);                // and then nothing is left

    Registers release;
    release.ax = 0x4900;
    release.es = 0x1234;  // no block starts there
    EXPECT_EQ(dos(release).ax, 9);
}

TEST_F(DosMemory, GrowingIntoAnOccupiedNeighbourFails) {
    const uint16_t first = allocate(0x10).ax;
    allocate(0x10);
    Registers grow;
    grow.ax = 0x4A00;
    grow.es = first;
    grow.bx = 0x30;
    grow = dos(grow);
    EXPECT_TRUE(grow.carry());
    EXPECT_EQ(grow.ax, 8);
    EXPECT_EQ(grow.bx, 0x10);  // the most it can be
}

}  // namespace
}  // namespace pc::testing
