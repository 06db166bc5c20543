// Typed calls of the video BIOS (INT 10h) and the equipment list (INT 11h),
// made through the vector table as a program makes them.
#pragma once

#include <cstdint>

#include "platform/pc/core/memory.h"

namespace pc {

class Machine;

namespace int10 {

void setMode(Machine& machine, uint8_t mode);                           // 00h; bit 7 keeps the display memory
void setCursorPosition(Machine& machine, uint8_t column, uint8_t row);  // 02h, page 0
struct CursorPosition {
    uint8_t column = 0, row = 0;
    uint16_t shape = 0;
};
CursorPosition getCursorPosition(Machine& machine);  // 03h, page 0
// 06h: scrolls the window up by `lines` (0 clears it), filling with `attribute`.
void scrollUp(Machine& machine, uint8_t lines, uint8_t attribute, uint8_t left, uint8_t top, uint8_t right,
              uint8_t bottom);
// 09h: `count` copies of the character in the attribute at the cursor (page 0).
void writeCharacterAndAttribute(Machine& machine, uint8_t character, uint8_t attribute, uint16_t count);
struct VideoMode {
    uint8_t mode = 0, columns = 0, page = 0;
};
VideoMode getMode(Machine& machine);  // 0Fh

// Colour registers (10h): components are 6-bit values.
struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
};
void setColourRegister(Machine& machine, uint16_t reg, Rgb colour);  // 1010h
Rgb getColourRegister(Machine& machine, uint16_t reg);               // 1015h
// 1012h / 1017h: `count` registers from `first`, 3 bytes each at `table`.
void setColourBlock(Machine& machine, uint16_t first, uint16_t count, FarPtr table);
void getColourBlock(Machine& machine, uint16_t first, uint16_t count, FarPtr table);

// 12h with BL = 10h: EGA information. A BIOS without it leaves BX as it was (0010h).
struct EgaInformation {
    uint16_t bx = 0, cx = 0;
};
EgaInformation egaInformation(Machine& machine);
// 1A00h: display combination; `supported` when the BIOS answered AL = 1Ah.
struct DisplayCombination {
    bool supported = false;
    uint8_t active = 0, alternate = 0;
};
DisplayCombination displayCombination(Machine& machine);

}  // namespace int10

namespace int11 {
uint16_t equipmentList(Machine& machine);
}  // namespace int11

}  // namespace pc
