/*
 * Wraps the video BIOS and the equipment-list interrupt as typed functions. Each one fills a
 * Registers value for one function, runs it through the helper video, and unpacks the registers
 * that came back into a small struct or a plain value. colourBlock builds the register layout
 * shared by the two block palette calls. No state is kept between calls, so the functions can be
 * called in any order.
 */
#include "platform/pc/calls/int10.h"

#include "platform/pc/core/machine.h"
#include "platform/pc/core/registers.h"

namespace pc {

namespace {

// Takes the registers by value so callers can pass a temporary. The copy that is returned holds
// whatever the handler left, which is where every result below is read from.
Registers video(Machine& machine, Registers r) {
    machine.interrupt(0x10, r);
    return r;
}

// Functions 1012h and 1017h use the same registers (BX first register, CX count, ES:DX table) and
// differ only in AX, so both go through here.
Registers colourBlock(uint16_t function, uint16_t first, uint16_t count, FarPtr table) {
    Registers r;
    r.ax = function;
    r.bx = first;
    r.cx = count;
    r.es = table.segment;
    r.dx = table.offset;
    return r;
}

}  // namespace

namespace int10 {

void setMode(Machine& machine, uint8_t mode) {
    Registers r;
    r.setAL(mode);  // AH = 00h
    video(machine, r);
}

void setCursorPosition(Machine& machine, uint8_t column, uint8_t row) {
    Registers r;
    r.setAH(0x02);
    r.setDH(row);
    r.setDL(column);
    video(machine, r);
}

CursorPosition getCursorPosition(Machine& machine) {
    Registers r;
    r.setAH(0x03);
    // r is replaced by the returned copy because the answer is in the output registers: DL column,
    // DH row, CX cursor shape.
    r = video(machine, r);
    return CursorPosition{r.dl(), r.dh(), r.cx};
}

void scrollUp(Machine& machine, uint8_t lines, uint8_t attribute, uint8_t left, uint8_t top, uint8_t right,
              uint8_t bottom) {
    Registers r;
    r.setAH(0x06);
    r.setAL(lines);
    r.setBH(attribute);
    r.setCH(top);
    r.setCL(left);
    r.setDH(bottom);
    r.setDL(right);
    video(machine, r);
}

void writeCharacterAndAttribute(Machine& machine, uint8_t character, uint8_t attribute, uint16_t count) {
    Registers r;
    r.setAH(0x09);
    r.setAL(character);
    r.bx = attribute;  // BH = page 0
    r.cx = count;
    video(machine, r);
}

VideoMode getMode(Machine& machine) {
    Registers r;
    r.setAH(0x0F);
    r = video(machine, r);
    return VideoMode{r.al(), r.ah(), r.bh()};
}

void setColourRegister(Machine& machine, uint16_t reg, Rgb colour) {
    Registers r;
    r.ax = 0x1010;
    r.bx = reg;
    r.setDH(colour.red);
    r.setCH(colour.green);
    r.setCL(colour.blue);
    video(machine, r);
}

Rgb getColourRegister(Machine& machine, uint16_t reg) {
    Registers r;
    r.ax = 0x1015;
    r.bx = reg;
    r = video(machine, r);
    return Rgb{r.dh(), r.ch(), r.cl()};
}

void setColourBlock(Machine& machine, uint16_t first, uint16_t count, FarPtr table) {
    video(machine, colourBlock(0x1012, first, count, table));
}

void getColourBlock(Machine& machine, uint16_t first, uint16_t count, FarPtr table) {
    video(machine, colourBlock(0x1017, first, count, table));
}

EgaInformation egaInformation(Machine& machine) {
    Registers r;
    r.setAH(0x12);
    // BL = 10h selects the subfunction. BX and CX are returned undecoded, so the caller can spot
    // an unchanged BX of 0010h.
    r.bx = 0x0010;
    r = video(machine, r);
    return EgaInformation{r.bx, r.cx};
}

DisplayCombination displayCombination(Machine& machine) {
    Registers r;
    r.ax = 0x1A00;
    r = video(machine, r);
    // Support is judged only by AL echoing 1Ah. The BL and BH codes are passed on as they are.
    return DisplayCombination{r.al() == 0x1A, r.bl(), r.bh()};
}

}  // namespace int10

namespace int11 {

// No input registers are set. AX is returned exactly as the handler left it.
uint16_t equipmentList(Machine& machine) {
    Registers r;
    machine.interrupt(0x11, r);
    return r.ax;
}

}  // namespace int11

}  // namespace pc
