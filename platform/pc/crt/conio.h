// The console functions of the C library for the text screen, over the video
// BIOS (INT 10h) and DOS: cursor position (1-based), a current text
// attribute, characters written at the cursor in that attribute, clearing to
// the end of the row, a whole 80x25 screen copied into B800:0000, and a key
// read without echo. Part of pc::Runtime; one per program.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pc {

class Machine;

class Conio {
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;

    explicit Conio(Machine& machine);

    // 1-based; a position off the screen is ignored.
    void gotoxy(int column, int row);
    int wherex();
    int wherey();

    // Foreground 0..15, the background kept.
    void textcolor(int colour);
    void textbackground(int colour);
    void textattr(uint8_t attribute) { attribute_ = attribute; }
    uint8_t attribute() const { return attribute_; }

    // Writes at the cursor in the text attribute and moves on; CR, LF, BS and
    // BEL act as controls; the screen scrolls at the bottom.
    void putch(uint8_t c);
    void cputs(std::string_view text);
    void clreol();
    // A stored screen of 4000 bytes (character, attribute pairs) into B800:0000.
    void puttext(std::span<const uint8_t> screen);

    int getch();  // DOS 07h: no echo; an extended key gives 0, then its scan code
    bool kbhit();

private:
    void cursor(int& column, int& row);  // 0-based
    void setCursor(int column, int row);

    Machine& machine_;
    uint8_t attribute_ = 0x07;
};

}  // namespace pc
