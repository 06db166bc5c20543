/*
 * Stores the whole address space as one byte array. Word and far values are built from
 * little-endian byte reads and writes. Bulk copies take either a linear range, which must lie
 * wholly inside memory, or a far address, which is split into pieces so that each one stays within
 * its segment and within memory.
 */
#include "platform/pc/core/memory.h"

#include <algorithm>
#include <stdexcept>

namespace pc {

Memory::Memory() { clear(); }

void Memory::clear() { bytes_.fill(0); }

// The low byte comes first, so bytes 34h 12h read as 1234h.
uint16_t Memory::read16(uint32_t linear) const { return uint16_t(read8(linear) | (read8(linear + 1) << 8)); }

void Memory::write16(uint32_t linear, uint16_t value) {
    write8(linear, uint8_t(value & 0xFF));
    write8(linear + 1, uint8_t(value >> 8));
}

// The offset word comes first and the segment after it, the layout of an interrupt vector.
FarPtr Memory::readFar(uint32_t linear) const { return FarPtr{read16(linear + 2), read16(linear)}; }

void Memory::writeFar(uint32_t linear, FarPtr value) {
    write16(linear, value.offset);
    write16(linear + 2, value.segment);
}

std::span<uint8_t> Memory::block(uint32_t linear, std::size_t length) {
    // Comparing length with kSize - linear avoids the overflow that linear + length could cause.
    if (linear >= kSize || length > kSize - linear) {
        throw std::out_of_range("memory block crosses the end of the address space");
    }
    return {bytes_.data() + linear, length};
}

std::span<const uint8_t> Memory::block(uint32_t linear, std::size_t length) const {
    if (linear >= kSize || length > kSize - linear) {
        throw std::out_of_range("memory block crosses the end of the address space");
    }
    return {bytes_.data() + linear, length};
}

void Memory::copyIn(uint32_t linear, std::span<const uint8_t> data) {
    auto dest = block(linear, data.size());
    std::copy(data.begin(), data.end(), dest.begin());
}

void Memory::copyOut(uint32_t linear, std::span<uint8_t> data) const {
    auto src = block(linear, data.size());
    std::copy(src.begin(), src.end(), data.begin());
}

namespace {

// How many bytes from a far address before its offset or the address space wraps.
std::size_t unwrapped(FarPtr at, std::size_t wanted) {
    // Example: offset FFF0h with 32 bytes wanted gives a first piece of 16 bytes.
    const std::size_t toSegmentEnd = 0x10000 - at.offset;
    const std::size_t toMemoryEnd = Memory::kSize - at.linear();
    return std::min({wanted, toSegmentEnd, toMemoryEnd});
}

}  // namespace

void Memory::copyIn(FarPtr at, std::span<const uint8_t> data) {
    while (!data.empty()) {
        const std::size_t piece = unwrapped(at, data.size());
        copyIn(at.linear(), data.first(piece));
        data = data.subspan(piece);
        at = at + uint16_t(piece);
    }
}

void Memory::copyOut(FarPtr at, std::span<uint8_t> data) const {
    while (!data.empty()) {
        const std::size_t piece = unwrapped(at, data.size());
        copyOut(at.linear(), data.first(piece));
        data = data.subspan(piece);
        at = at + uint16_t(piece);
    }
}

}  // namespace pc
