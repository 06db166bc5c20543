#include "platform/pc/crt/conio.h"

#include <algorithm>

#include "platform/pc/calls/dos_call.h"
#include "platform/pc/core/machine.h"

namespace pc {

Conio::Conio(Machine& machine) : machine_(machine) {}

void Conio::cursor(int& column, int& row) {
    Registers r;
    r.ax = 0x0300;
    machine_.interrupt(0x10, r);
    column = r.dl();
    row = r.dh();
}

void Conio::setCursor(int column, int row) {
    Registers r;
    r.ax = 0x0200;
    r.setDH(uint8_t(row));
    r.setDL(uint8_t(column));
    machine_.interrupt(0x10, r);
}

void Conio::gotoxy(int column, int row) {
    if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
    setCursor(column - 1, row - 1);
}

int Conio::wherex() {
    int column = 0, row = 0;
    cursor(column, row);
    return column + 1;
}

int Conio::wherey() {
    int column = 0, row = 0;
    cursor(column, row);
    return row + 1;
}

void Conio::textcolor(int colour) { attribute_ = uint8_t((attribute_ & 0xF0) | (colour & 0x0F)); }

void Conio::textbackground(int colour) { attribute_ = uint8_t((attribute_ & 0x8F) | ((colour & 0x07) << 4)); }

void Conio::putch(uint8_t c) {
    int column = 0, row = 0;
    cursor(column, row);
    switch (c) {
        case '\r': column = 0; break;
        case '\n': ++row; break;
        case '\b':
            if (column > 0) --column;
            break;
        case 0x07: return;
        default: {
            Registers r;
            r.ax = uint16_t(0x0900 | c);
            r.bx = attribute_;
            r.cx = 1;
            machine_.interrupt(0x10, r);
            if (++column >= kColumns) {
                column = 0;
                ++row;
            }
        }
    }
    if (row >= kRows) {
        Registers scroll;
        scroll.ax = 0x0601;
        scroll.setBH(attribute_);
        scroll.cx = 0x0000;
        scroll.dx = uint16_t(((kRows - 1) << 8) | (kColumns - 1));
        machine_.interrupt(0x10, scroll);
        row = kRows - 1;
    }
    setCursor(column, row);
}

void Conio::cputs(std::string_view text) {
    for (char c : text) putch(uint8_t(c));
}

void Conio::clreol() {
    int column = 0, row = 0;
    cursor(column, row);
    Registers r;
    r.ax = 0x0920;
    r.bx = attribute_;
    r.cx = uint16_t(kColumns - column);
    machine_.interrupt(0x10, r);
}

void Conio::puttext(std::span<const uint8_t> screen) {
    const size_t length = std::min<size_t>(screen.size(), kTextBytes);
    machine_.memory().copyIn(FarPtr{kTextSegment, 0}.linear(), screen.first(length));
}

int Conio::getch() {
    Registers r;
    r.ax = 0x0700;
    return dosCall(machine_, r).al();
}

bool Conio::kbhit() {
    Registers r;
    r.ax = 0x0B00;
    return dosCall(machine_, r).al() != 0;
}

}  // namespace pc
