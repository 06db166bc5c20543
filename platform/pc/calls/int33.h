// Typed calls of the mouse driver (INT 33h). Positions are in driver units
// (in mode 13h the horizontal unit is half a pixel).
#pragma once

#include <cstdint>

namespace pc {

class Machine;

namespace int33 {

// Any function with AX, BX, CX and DX as given; the four as the driver leaves them.
struct MouseRegisters {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};
MouseRegisters call(Machine& machine, MouseRegisters registers);

struct ResetResult {
    bool installed = false;
    uint16_t buttons = 0;
};
ResetResult reset(Machine& machine);  // 0
void showPointer(Machine& machine);   // 1
void hidePointer(Machine& machine);   // 2
struct Status {
    uint16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
    uint16_t x = 0, y = 0;
};
Status status(Machine& machine);                                                // 3
void setPosition(Machine& machine, uint16_t x, uint16_t y);                     // 4
void setHorizontalRange(Machine& machine, uint16_t minimum, uint16_t maximum);  // 7
void setVerticalRange(Machine& machine, uint16_t minimum, uint16_t maximum);    // 8

}  // namespace int33
}  // namespace pc
