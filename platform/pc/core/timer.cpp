/*
 * Moves a virtual microsecond clock forward one tick boundary at a time, stopping at each boundary
 * to raise IRQ0 and call the machine's safe point.
 */
#include "platform/pc/core/timer.h"

#include "platform/pc/core/machine.h"
#include "platform/pc/core/pic.h"

namespace pc {

Timer::Timer(Machine& machine) : machine_(machine) {}

void Timer::reset() {
    now_ = 0;
    nextTick_ = kTickMicros;
}

void Timer::advance(uint64_t micros) {
    const uint64_t target = now_ + micros;
    while (nextTick_ <= target) {
        now_ = nextTick_;
        nextTick_ += kTickMicros;
        machine_.pic().raise(0);
        machine_.safePoint();
    }
    now_ = target;
}

}  // namespace pc
