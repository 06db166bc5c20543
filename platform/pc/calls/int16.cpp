/*
 * Calls the keyboard BIOS through one helper, keyboard, which sets AH and CX. Each function then
 * reads AL, AX or the zero flag from the registers that came back.
 */
#include "platform/pc/calls/int16.h"

#include "platform/pc/core/machine.h"
#include "platform/pc/core/registers.h"

namespace pc::int16 {

namespace {

Registers keyboard(Machine& machine, uint8_t function, uint16_t cx = 0) {
    Registers r;
    r.setAH(function);
    r.cx = cx;
    machine.interrupt(0x16, r);
    return r;
}

}  // namespace

uint16_t readKey(Machine& machine) { return keyboard(machine, 0x00).ax; }

std::optional<uint16_t> peekKey(Machine& machine) {
    const Registers r = keyboard(machine, 0x01);
    // A set zero flag means the buffer is empty, so no key is reported.
    if ((r.flags & flag::Zero) != 0) return std::nullopt;
    return r.ax;
}

uint8_t shiftFlags(Machine& machine) { return keyboard(machine, 0x02).al(); }

// AL 0 means the key was stored.
bool storeKey(Machine& machine, uint16_t key) { return keyboard(machine, 0x05, key).al() == 0; }

}  // namespace pc::int16
