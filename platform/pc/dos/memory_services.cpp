// INT 21h memory functions over the chain of memory control blocks: 48h
// allocate, 49h free, 4Ah resize, and 52h, the list of lists, whose word
// just below holds the segment of the first block.

#include "platform/pc/dos/private/kernel.h"

namespace pc {

namespace {

void allocate(DosKernel& k, Registers& r) {  // 48h: BX paragraphs -> AX segment
    const auto result = k.arena.allocate(r.bx, k.data.currentPsp());
    if (result.error != 0) {
        DosKernel::fail(r, result.error);
        r.bx = result.largest;
        return;
    }
    r.ax = result.segment;
}

void release(DosKernel& k, Registers& r) {  // 49h: ES = block
    const uint16_t error = k.arena.release(r.es);
    if (error != 0) DosKernel::fail(r, error);
}

void resize(DosKernel& k, Registers& r) {  // 4Ah: ES = block, BX = paragraphs
    const auto result = k.arena.resize(r.es, r.bx);
    if (result.error != 0) {
        DosKernel::fail(r, result.error);
        r.bx = result.largest;
    }
}

void listOfLists(DosKernel& k, Registers& r) {  // 52h
    const FarPtr list = k.data.listOfLists();
    r.es = list.segment;
    r.bx = list.offset;
}

}  // namespace

void addMemoryServices(DosServiceTable& table) {
    table[0x48] = allocate;
    table[0x49] = release;
    table[0x4A] = resize;
    table[0x52] = listOfLists;
}

}  // namespace pc
