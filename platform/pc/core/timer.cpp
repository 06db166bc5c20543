#include "platform/pc/core/timer.h"

#include "platform/pc/bios/bios_data.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/core/pic.h"

namespace pc {

namespace {
constexpr uint32_t kTicksPerDay = 0x1800B0;
}  // namespace

Timer::Timer(Machine& machine) : machine_(machine) {
    machine.setVector(0x08, machine.allocateRomEntry([](Machine& m, Registers&) {
        BiosData bios(m.memory());
        uint32_t ticks = bios.tickCount();
        if (++ticks >= kTicksPerDay) {
            ticks = 0;
            bios.setMidnightFlag();
        }
        bios.setTickCount(ticks);
        Registers user;
        m.interrupt(0x1C, user);
        m.out(0x20, 0x20);
    }));
}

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

uint32_t Timer::biosTicks() const { return BiosData(machine_.memory()).tickCount(); }

}  // namespace pc
