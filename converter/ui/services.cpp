/*
 * Serves each request by loading a pc::Registers set, raising the matching software interrupt on
 * the machine and reading results back from the registers: INT 33h for the mouse, INT 10h for
 * colour registers and adapter detection, INT 21h for DOS keyboard and vector queries, and INT 11h
 * for the equipment word. Whole palettes pass through the transfer buffer, copied in before the
 * BIOS loads it and copied out after the BIOS fills it.
 */
#include "converter/ui/services.h"

#include <algorithm>
#include <span>

namespace quilton {

namespace {

// Maps display combination codes from AX=1A00h onto adapter_class values; 0x0A and 0x0C both give
// 8, and any unlisted code gives 2.
int16_t ClassFromDisplayCode(uint8_t code) {
    switch (code) {
        case 0x00: return 0;
        case 0x01: return 1;
        case 0x02: return 2;
        case 0x04: return 4;
        case 0x05: return 3;
        case 0x07: return 5;
        case 0x08: return 6;
        case 0x0A: return 8;
        case 0x0B: return 7;
        case 0x0C: return 8;
        default: return 2;
    }
}

}  // namespace

Services::Services(pc::Machine& machine, pc::FarPtr transfer) : machine_(machine), transfer_(transfer) {}

// CX is shifted as unsigned, so a driver x of 639 becomes 319 and x is never negative.
void Services::MouseCall(int16_t function, int16_t* buttons, int16_t* x, int16_t* y) {
    pc::Registers r;
    r.ax = uint16_t(function);
    r.bx = uint16_t(*buttons);
    r.cx = uint16_t(*x);
    r.dx = uint16_t(*y);
    machine_.interrupt(0x33, r);
    *buttons = int16_t(r.bx);
    *x = int16_t(uint16_t(r.cx) >> 1);
    *y = int16_t(r.dx);
}

// Functions 4, 7 and 8 take their two values in CX and DX and return nothing.
void Services::MouseSetPair(int16_t function, int16_t cx, int16_t dx) {
    pc::Registers r;
    r.ax = uint16_t(function);
    r.cx = uint16_t(cx);
    r.dx = uint16_t(dx);
    machine_.interrupt(0x33, r);
}

// Not halved: x here is in driver units, twice the pixel.
void Services::MouseSetPosition(int16_t x, int16_t y) { MouseSetPair(4, x, y); }

void Services::MouseSetHorizontalRange(int16_t minimum, int16_t maximum) { MouseSetPair(7, minimum, maximum); }

void Services::MouseSetVerticalRange(int16_t minimum, int16_t maximum) { MouseSetPair(8, minimum, maximum); }

// 1012h and 1017h move all 256 registers through the buffer at ES:DX.
void Services::PaletteBlock(uint16_t function) {
    // BX 0 and CX 256 cover registers 0 to 255, three bytes each, which fills the 768-byte buffer.
    pc::Registers r;
    r.ax = function;
    r.bx = 0;
    r.cx = 256;
    r.es = transfer_.segment;
    r.dx = transfer_.offset;
    machine_.interrupt(0x10, r);
}

void Services::ReadPalette(common::Palette& palette) {
    PaletteBlock(0x1017);
    machine_.memory().copyOut(transfer_.linear(), std::span<uint8_t>(palette));
}

void Services::LoadPalette(const common::Palette& palette) {
    machine_.memory().copyIn(transfer_.linear(), std::span<const uint8_t>(palette));
    PaletteBlock(0x1012);
}

void Services::SetColourRegister(int16_t reg, uint8_t red, uint8_t green, uint8_t blue) {
    pc::Registers r;
    r.ax = 0x1010;
    r.bx = uint16_t(reg);
    r.setDH(red);
    r.setCH(green);
    r.setCL(blue);
    machine_.interrupt(0x10, r);
}

void Services::GetColourRegister(int16_t reg, uint8_t* red, uint8_t* green, uint8_t* blue) {
    pc::Registers r;
    r.ax = 0x1015;
    r.bx = uint16_t(reg);
    machine_.interrupt(0x10, r);
    *red = r.dh();
    *green = r.ch();
    *blue = r.cl();
}

int16_t Services::AdapterClass() {
    pc::Registers r;
    r.ax = 0x1A00;
    machine_.interrupt(0x10, r);
    // AL returns 1Ah only when the BIOS supports this call.
    if (r.al() == 0x1A) return ClassFromDisplayCode(r.bl());

    pc::Registers ega;
    ega.setAH(0x12);
    ega.bx = 0x0010;
    machine_.interrupt(0x10, ega);
    // BX still 0010h means no EGA answered the AH=12h query, so the equipment word decides.
    if (ega.bx == 0x0010) {
        pc::Registers equipment;
        machine_.interrupt(0x11, equipment);
        // Bits 4-5 give the initial video mode: 1 and 2 are colour, 3 is monochrome.
        switch ((equipment.al() >> 4) & 3) {
            case 1:
            case 2: return 2;
            case 3: return 1;
            default: return 0;
        }
    }
    pc::Registers again;
    again.setAH(0x12);
    again.bx = 0x0010;
    machine_.interrupt(0x10, again);
    return again.bh() == 0 ? 4 : 3;
}

int16_t Services::MousePresent() {
    pc::Registers r;
    r.ax = 0x3533;
    machine_.interrupt(0x21, r);
    const pc::FarPtr vector{r.es, r.bx};
    // A null INT 33h vector, or one aimed at an IRET, means no driver is installed.
    if (vector.isNull()) return 0;
    if (machine_.memory().read8(vector) == pc::kIretOpcode) return 0;
    return 1;
}

bool Services::KeyWaiting() {
    pc::Registers r;
    r.setAH(0x0B);
    machine_.interrupt(0x21, r);
    return r.al() != 0;
}

uint8_t Services::ReadKey() {
    pc::Registers r;
    r.setAH(0x07);
    machine_.interrupt(0x21, r);
    return r.al();
}

void Services::Wait(uint32_t milliseconds) { machine_.delay(milliseconds); }

}  // namespace quilton
