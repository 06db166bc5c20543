// The register set passed to and from every interrupt service. It is a plain
// value: each call gets its own copy, there is no global CPU state.
#pragma once

#include <cstdint>

namespace pc {

namespace flag {
// These are bit 0, bit 6 and bit 9 of the flags word.
inline constexpr uint16_t Carry = 0x0001;
inline constexpr uint16_t Zero = 0x0040;
inline constexpr uint16_t Interrupt = 0x0200;
}  // namespace flag

struct Registers {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    uint16_t si = 0, di = 0, bp = 0;
    uint16_t ds = 0, es = 0, ss = 0, sp = 0;
    // A fresh Registers has only the interrupt flag set, so interrupts are enabled and carry is
    // clear.
    uint16_t flags = flag::Interrupt;

    static constexpr uint8_t lo(uint16_t r) { return uint8_t(r & 0xFF); }
    static constexpr uint8_t hi(uint16_t r) { return uint8_t(r >> 8); }
    // The high byte is kept; with ax = 1234h, setLo(ax, ABh) gives 12ABh.
    static constexpr void setLo(uint16_t& r, uint8_t v) { r = uint16_t((r & 0xFF00) | v); }
    // The low byte is kept and v lands in bits 8..15; with ax = 1234h, setHi(ax, ABh) gives AB34h.
    static constexpr void setHi(uint16_t& r, uint8_t v) { r = uint16_t((r & 0x00FF) | (v << 8)); }

    constexpr uint8_t al() const { return lo(ax); }
    constexpr uint8_t ah() const { return hi(ax); }
    constexpr uint8_t bl() const { return lo(bx); }
    constexpr uint8_t bh() const { return hi(bx); }
    constexpr uint8_t cl() const { return lo(cx); }
    constexpr uint8_t ch() const { return hi(cx); }
    constexpr uint8_t dl() const { return lo(dx); }
    constexpr uint8_t dh() const { return hi(dx); }
    constexpr void setAL(uint8_t v) { setLo(ax, v); }
    constexpr void setAH(uint8_t v) { setHi(ax, v); }
    constexpr void setBL(uint8_t v) { setLo(bx, v); }
    constexpr void setBH(uint8_t v) { setHi(bx, v); }
    constexpr void setCL(uint8_t v) { setLo(cx, v); }
    constexpr void setCH(uint8_t v) { setHi(cx, v); }
    constexpr void setDL(uint8_t v) { setLo(dx, v); }
    constexpr void setDH(uint8_t v) { setHi(dx, v); }

    constexpr bool carry() const { return (flags & flag::Carry) != 0; }
    // Only bit 0 changes; flags 0201h with setCarry(false) become 0200h, and setCarry(true) on
    // 0200h gives 0201h.
    constexpr void setCarry(bool on) { flags = on ? uint16_t(flags | flag::Carry) : uint16_t(flags & ~flag::Carry); }
};

}  // namespace pc
