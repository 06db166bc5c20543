#include "platform/pc/bios/bios.h"

#include "platform/pc/bios/bios_data.h"
#include "platform/pc/bios/disk.h"
#include "platform/pc/bios/keyboard.h"
#include "platform/pc/bios/mouse.h"
#include "platform/pc/bios/video.h"
#include "platform/pc/calls/hook_points.h"
#include "platform/pc/core/machine.h"

namespace pc {

namespace {

constexpr uint32_t kTicksPerDay = 0x1800B0;

// INT 08h: counts the tick at 0040:006C, calls the user tick INT 1Ch, then
// sends the end-of-interrupt.
void timerTick(Machine& m, Registers&) {
    BiosData bios(m.memory());
    uint32_t ticks = bios.tickCount();
    if (++ticks >= kTicksPerDay) {
        ticks = 0;
        bios.setMidnightFlag();
    }
    bios.setTickCount(ticks);
    int1c::userTick(m);
    m.out(0x20, 0x20);
}

}  // namespace

void installBios(Machine& machine) {
    machine.setVector(0x08, machine.allocateRomEntry(timerTick, "INT 08h timer tick"));
    machine.attach<Keyboard>();
    machine.attach<VideoCard>();
    machine.attach<MouseDriver>();
    machine.attach<DiskBios>();
}

}  // namespace pc
