/*
 * Keeps the current text attribute and does all cursor and screen work through video BIOS calls,
 * converting between the 1-based positions programs use and the BIOS's 0-based ones; keys come
 * from DOS. putch reads the cursor, writes a character or handles a control, wraps and scrolls,
 * then sets the cursor again.
 */
#include "platform/pc/crt/conio.h"

#include <algorithm>

#include "platform/pc/calls/int10.h"
#include "platform/pc/calls/int21.h"
#include "platform/pc/core/machine.h"

namespace pc {

Conio::Conio(Machine& machine) : machine_(machine) {}

void Conio::cursor(int& column, int& row) {
    const int10::CursorPosition where = int10::getCursorPosition(machine_);
    column = where.column;
    row = where.row;
}

void Conio::setCursor(int column, int row) { int10::setCursorPosition(machine_, uint8_t(column), uint8_t(row)); }

void Conio::gotoxy(int column, int row) {
    // Off-screen positions are dropped silently; gotoxy(81, 1) leaves the cursor where it was.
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

// Mask 8Fh keeps the foreground and the blink bit; only three background bits are stored, so
// textbackground(9) gives background 1.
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
        // BEL neither writes anything nor moves the cursor.
        case 0x07: return;
        default: {
            // The BIOS call does not advance the cursor, so the column is moved here; writing at
            // column 79 wraps to column 0 of the next row.
            int10::writeCharacterAndAttribute(machine_, c, attribute_, 1);
            if (++column >= kColumns) {
                column = 0;
                ++row;
            }
        }
    }
    // A line feed or a wrap past row 24 scrolls the whole screen up one row in the current
    // attribute and keeps the cursor on row 24.
    if (row >= kRows) {
        int10::scrollUp(machine_, 1, attribute_, 0, 0, kColumns - 1, kRows - 1);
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
    // Fills from the cursor to column 79 without moving the cursor; at column 10 that is 70
    // spaces.
    int10::writeCharacterAndAttribute(machine_, ' ', attribute_, uint16_t(kColumns - column));
}

void Conio::puttext(std::span<const uint8_t> screen) {
    // Bytes past 4000 are ignored; a shorter screen fills only its own length.
    const size_t length = std::min<size_t>(screen.size(), kTextBytes);
    machine_.memory().copyIn(FarPtr{kTextSegment, 0}.linear(), screen.first(length));
}

int Conio::getch() { return int21::readKeyNoEcho(machine_); }

bool Conio::kbhit() { return int21::keyWaiting(machine_); }

}  // namespace pc
