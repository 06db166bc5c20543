/*
 * Manages DOS memory as a chain of memory control blocks from first_ up to top_. Each header
 * paragraph sits just before its block, and the next header follows after the block's size. Every
 * public operation first checks with intact that the chain ends exactly at top_ and answers
 * kArenaTrashed otherwise. Free blocks have owner 0; allocation is first-fit, merging free
 * neighbours as it walks, and split returns any surplus as a free tail.
 */
#include "platform/pc/dos/private/memory_arena.h"

#include <algorithm>

#include "platform/pc/calls/dos_error.h"

namespace pc {

MemoryArena::MemoryArena(Memory& memory, uint16_t firstMcb, uint16_t topOfMemory)
    : memory_(memory), first_(firstMcb), top_(topOfMemory) {}

void MemoryArena::format() {
    McbView block(memory_, first_);
    block.setType(McbView::kLast);
    block.setOwner(0);
    // One paragraph goes to the header itself: first 0x0100 and top 0xA000 leave a block of 0x9EFF
    // paragraphs.
    block.setSize(uint16_t(top_ - first_ - 1));
    block.setName("");
}

bool MemoryArena::intact() const {
    uint32_t segment = first_;
    // A chain longer than memory has paragraphs must loop.
    for (uint32_t steps = 0; steps < 0x10000 && segment < top_; ++steps) {
        McbView block(const_cast<Memory&>(memory_), uint16_t(segment));
        if (!block.valid()) return false;
        // Kept in 32 bits so a size near 0xFFFF cannot wrap round to a small segment and pass the
        // check.
        const uint32_t end = segment + 1 + block.size();
        if (block.isLast()) return end == top_;
        segment = end;
    }
    return false;
}

bool MemoryArena::findHeader(uint16_t blockSegment) const {
    if (!intact()) return false;
    McbView block(const_cast<Memory&>(memory_), first_);
    for (;;) {
        if (block.blockSegment() == blockSegment) return true;
        if (block.isLast()) return false;
        block = block.next();
    }
}

void MemoryArena::joinFreeFollowers(McbView block) {
    while (!block.isLast()) {
        McbView following = block.next();
        if (!following.isFree()) return;
        // The merged block takes the follower's type, so swallowing the last block makes it the
        // last.
        block.setType(following.type());
        block.setSize(uint16_t(block.size() + following.size() + 1));
    }
}

void MemoryArena::split(McbView block, uint16_t paragraphs) {
    if (block.size() <= paragraphs) return;
    // The tail's header uses one surplus paragraph: a 10-paragraph block split to 4 gets a tail
    // header at +5 and a free tail of 5; a surplus of one leaves a tail of size 0.
    const uint16_t rest = uint16_t(block.size() - paragraphs - 1);
    McbView tail(memory_, uint16_t(block.segment() + paragraphs + 1));
    tail.setType(block.type());
    tail.setOwner(0);
    tail.setSize(rest);
    tail.setName("");
    block.setType(McbView::kMiddle);
    block.setSize(paragraphs);
    // A tail left by shrinking may sit before free blocks, so they are merged into it at once.
    joinFreeFollowers(tail);
}

MemoryArena::Result MemoryArena::allocate(uint16_t paragraphs, uint16_t owner) {
    if (!intact()) return {dos_error::kArenaTrashed, 0, 0};
    McbView block(memory_, first_);
    uint16_t largest = 0;
    for (;;) {
        if (block.isFree()) {
            joinFreeFollowers(block);
            if (block.size() >= paragraphs) {
                split(block, paragraphs);
                block.setOwner(owner);
                block.setName("");
                return {0, block.blockSegment(), 0};
            }
            // Measured after merging, and returned with the failure so the caller learns the most
            // it could get.
            largest = std::max(largest, block.size());
        }
        if (block.isLast()) break;
        block = block.next();
    }
    return {dos_error::kNotEnoughMemory, 0, largest};
}

uint16_t MemoryArena::release(uint16_t blockSegment) {
    if (!intact()) return dos_error::kArenaTrashed;
    if (!findHeader(blockSegment)) return dos_error::kInvalidBlock;
    McbView block(memory_, uint16_t(blockSegment - 1));
    // Only marks the block free; joining it with free neighbours waits for a later allocate or
    // resize.
    block.setOwner(0);
    block.setName("");
    return 0;
}

MemoryArena::Result MemoryArena::resize(uint16_t blockSegment, uint16_t paragraphs) {
    if (!intact()) return {dos_error::kArenaTrashed, 0, 0};
    if (!findHeader(blockSegment)) return {dos_error::kInvalidBlock, 0, 0};
    McbView block(memory_, uint16_t(blockSegment - 1));
    if (paragraphs <= block.size()) {
        split(block, paragraphs);
        return {0, blockSegment, 0};
    }
    // Growing: only free blocks right behind it can be taken.
    uint32_t available = block.size();
    for (McbView scan = block; !scan.isLast();) {
        McbView following = scan.next();
        if (!following.isFree()) break;
        available += following.size() + 1u;
        scan = following;
    }
    if (available < paragraphs) {
        return {dos_error::kNotEnoughMemory, 0, uint16_t(std::min<uint32_t>(available, 0xFFFF))};
    }
    joinFreeFollowers(block);
    split(block, paragraphs);
    return {0, blockSegment, 0};
}

void MemoryArena::releaseOwnedBy(uint16_t psp) {
    if (!intact() || psp == 0) return;
    McbView block(memory_, first_);
    for (;;) {
        if (block.owner() == psp) {
            block.setOwner(0);
            block.setName("");
        }
        if (block.isLast()) return;
        block = block.next();
    }
}

void MemoryArena::setOwner(uint16_t blockSegment, uint16_t owner) {
    McbView(memory_, uint16_t(blockSegment - 1)).setOwner(owner);
}

void MemoryArena::setName(uint16_t blockSegment, std::string_view name) {
    McbView(memory_, uint16_t(blockSegment - 1)).setName(name);
}

}  // namespace pc
