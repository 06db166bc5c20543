// The real-mode address space of the virtual PC: 1 MiB of bytes reached
// through segment:offset far addresses. Addresses wrap at 1 MiB as on an 8086.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pc {

struct FarPtr {
    uint16_t segment = 0;
    uint16_t offset = 0;

    constexpr uint32_t linear() const { return ((uint32_t(segment) << 4) + offset) & 0xFFFFF; }
    constexpr bool isNull() const { return segment == 0 && offset == 0; }
    constexpr FarPtr operator+(uint16_t delta) const { return {segment, uint16_t(offset + delta)}; }
    friend constexpr bool operator==(FarPtr, FarPtr) = default;
};

// Well-known places in the address space.
inline constexpr uint16_t kGraphicsSegment = 0xA000;
inline constexpr uint16_t kTextSegment = 0xB800;
inline constexpr uint16_t kBiosDataSegment = 0x0040;
inline constexpr uint32_t kGraphicsBytes = 64000;
inline constexpr uint32_t kTextBytes = 4000;

class Memory {
public:
    static constexpr uint32_t kSize = 0x100000;

    Memory();
    void clear();

    uint8_t read8(uint32_t linear) const { return bytes_[linear & (kSize - 1)]; }
    void write8(uint32_t linear, uint8_t value) { bytes_[linear & (kSize - 1)] = value; }
    uint16_t read16(uint32_t linear) const;
    void write16(uint32_t linear, uint16_t value);

    uint8_t read8(FarPtr p) const { return read8(p.linear()); }
    void write8(FarPtr p, uint8_t value) { write8(p.linear(), value); }
    uint16_t read16(FarPtr p) const { return read16(p.linear()); }
    void write16(FarPtr p, uint16_t value) { write16(p.linear(), value); }
    FarPtr readFar(uint32_t linear) const;  // offset word, then segment word
    void writeFar(uint32_t linear, FarPtr value);

    // Direct access to a block that must not cross the end of memory.
    std::span<uint8_t> block(uint32_t linear, std::size_t length);
    std::span<const uint8_t> block(uint32_t linear, std::size_t length) const;
    std::span<uint8_t> block(FarPtr p, std::size_t length) { return block(p.linear(), length); }

    void copyIn(uint32_t linear, std::span<const uint8_t> data);
    void copyOut(uint32_t linear, std::span<uint8_t> data) const;
    // The same at a far address whose offset wraps within its segment, as a
    // program stepping through the bytes one by one would find them.
    void copyIn(FarPtr at, std::span<const uint8_t> data);
    void copyOut(FarPtr at, std::span<uint8_t> data) const;

private:
    std::array<uint8_t, kSize> bytes_{};
};

}  // namespace pc
