// The system timer: a virtual microsecond clock and IRQ0 every 54.925 ms
// (18.2 times a second). What a tick does is the BIOS's INT 08h handler.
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

private:
    Machine& machine_;
    uint64_t now_ = 0;
    uint64_t nextTick_ = kTickMicros;
};

}  // namespace pc
