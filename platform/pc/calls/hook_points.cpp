#include "platform/pc/calls/hook_points.h"

#include "platform/pc/core/faults.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/core/registers.h"

namespace pc {

namespace int1c {
void userTick(Machine& machine) {
    Registers r;
    machine.interrupt(0x1C, r);
}
}  // namespace int1c

namespace int24 {
uint8_t criticalError(Machine& machine, const CriticalError& error) {
    Registers r;
    r.setAH(error.ah);
    r.setAL(error.al);
    r.di = error.di;
    r.bp = error.deviceHeader.segment;
    r.si = error.deviceHeader.offset;
    machine.interrupt(0x24, r);
    return r.al();
}
}  // namespace int24

namespace int28 {
void idle(Machine& machine) {
    Registers r;
    r.setAH(0x28);
    machine.interrupt(0x28, r);
}
}  // namespace int28

namespace int20 {
void terminate(Machine& machine) {
    Registers r;
    machine.interrupt(0x20, r);
    throw ProgramExit{0, false, 0};  // only if something kept DOS from ending it
}
}  // namespace int20

}  // namespace pc
