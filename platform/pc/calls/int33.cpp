/*
 * Wraps the mouse driver's functions as typed calls. Each one puts its function number in AX and
 * passes the other registers to call, which raises INT 33h on the machine and hands back the four
 * registers as the driver left them.
 */
#include "platform/pc/calls/int33.h"

#include "platform/pc/core/machine.h"
#include "platform/pc/core/registers.h"

namespace pc::int33 {

MouseRegisters call(Machine& machine, MouseRegisters in) {
    Registers r;
    r.ax = in.ax;
    r.bx = in.bx;
    r.cx = in.cx;
    r.dx = in.dx;
    machine.interrupt(0x33, r);
    return MouseRegisters{r.ax, r.bx, r.cx, r.dx};
}

ResetResult reset(Machine& machine) {
    const MouseRegisters r = call(machine, {0, 0, 0, 0});
    // The driver reports itself present with AX = FFFFh, and BX then holds the button count.
    return ResetResult{r.ax == 0xFFFF, r.bx};
}

void showPointer(Machine& machine) { call(machine, {1, 0, 0, 0}); }

void hidePointer(Machine& machine) { call(machine, {2, 0, 0, 0}); }

Status status(Machine& machine) {
    const MouseRegisters r = call(machine, {3, 0, 0, 0});
    return Status{r.bx, r.cx, r.dx};
}

void setPosition(Machine& machine, uint16_t x, uint16_t y) { call(machine, {4, 0, x, y}); }

void setHorizontalRange(Machine& machine, uint16_t minimum, uint16_t maximum) {
    call(machine, {7, 0, minimum, maximum});
}

void setVerticalRange(Machine& machine, uint16_t minimum, uint16_t maximum) { call(machine, {8, 0, minimum, maximum}); }

}  // namespace pc::int33
