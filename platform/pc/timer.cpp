/*
 * Keeps the BIOS tick count at 0040:006C. The INT 08h handler adds one per tick, wraps after a
 * day's ticks and calls INT 1Ch. advance moves emulated time and raises IRQ 0 at each tick it
 * passes.
 */
#include "platform/pc/timer.h"

#include "platform/pc/machine.h"
#include "platform/pc/pic.h"

namespace pc {

namespace {
constexpr uint32_t kTickCount = 0x0400 + 0x6C;
constexpr uint32_t kMidnightFlag = 0x0400 + 0x70;
constexpr uint32_t kTicksPerDay = 0x1800B0;
}  // namespace

Timer::Timer(Machine& machine) : machine_(machine) {
    machine.setVector(0x08, machine.allocateRomEntry([](Machine& m, Registers&) {
        uint32_t ticks = uint32_t(m.memory().read16(kTickCount)) |
                         (uint32_t(m.memory().read16(kTickCount + 2)) << 16);
        // At 0x1800AF one more tick reaches kTicksPerDay, so the count goes back to 0 and the
        // midnight flag is set.
        if (++ticks >= kTicksPerDay) {
            ticks = 0;
            m.memory().write8(kMidnightFlag, 1);
        }
        m.memory().write16(kTickCount, uint16_t(ticks));
        m.memory().write16(kTickCount + 2, uint16_t(ticks >> 16));
        Registers user;
        m.interrupt(0x1C, user);
        // End of interrupt to the PIC at port 20h.
        m.out(0x20, 0x20);
    }));
}

void Timer::reset() {
    now_ = 0;
    nextTick_ = kTickMicros;
}

void Timer::advance(uint64_t micros) {
    const uint64_t target = now_ + micros;
    // From a reset, advancing by two and a half tick lengths raises two ticks.
    while (nextTick_ <= target) {
        now_ = nextTick_;
        nextTick_ += kTickMicros;
        machine_.pic().raise(0);
        machine_.safePoint();
    }
    now_ = target;
}

uint32_t Timer::biosTicks() const {
    return uint32_t(machine_.memory().read16(kTickCount)) |
           (uint32_t(machine_.memory().read16(kTickCount + 2)) << 16);
}

}  // namespace pc
