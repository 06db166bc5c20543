// The system timer: a virtual microsecond clock and IRQ0 every 54.925 ms
// (18.2 times a second), with the BIOS INT 08h handler that counts the ticks
// at 0040:006C, calls INT 1Ch and sends the end-of-interrupt.
#pragma once

#include <cstdint>

namespace pc {

class Machine;

class Timer {
public:
    static constexpr uint64_t kTickMicros = 54925;

    explicit Timer(Machine& machine);
    void reset();

    uint64_t nowMicros() const { return now_; }
    // Moves the clock on; at every tick boundary crossed IRQ0 is raised and
    // delivered (when the interrupt flag allows) before time goes on.
    void advance(uint64_t micros);
    uint32_t biosTicks() const;

private:
    Machine& machine_;
    uint64_t now_ = 0;
    uint64_t nextTick_ = kTickMicros;
};

}  // namespace pc
