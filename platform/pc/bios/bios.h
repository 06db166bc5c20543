// The BIOS and the devices behind it, put on a machine core: the keyboard
// controller with INT 09h and INT 16h, the video card with INT 10h and
// INT 11h, the mouse driver on INT 33h (as the machine settings ask), the
// disk BIOS on INT 13h and the timer tick's INT 08h handler. Reach a device
// with Keyboard::of(machine), VideoCard::of(machine), MouseDriver::of(machine),
// DiskBios::of(machine).
#pragma once

namespace pc {

class Machine;

void installBios(Machine& machine);

}  // namespace pc
