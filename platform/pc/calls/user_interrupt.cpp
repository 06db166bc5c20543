/*
 * Loads AX with the given word and raises the interrupt; the handler's register changes are
 * dropped.
 */
#include "platform/pc/calls/user_interrupt.h"

#include "platform/pc/core/machine.h"
#include "platform/pc/core/registers.h"

namespace pc {

void callUserInterrupt(Machine& machine, uint8_t number, uint16_t ax) {
    Registers r;
    r.ax = ax;
    machine.interrupt(number, r);
}

}  // namespace pc
