// The VGA adapter and its video BIOS (INT 10h, INT 11h): text mode 03h
// (B800:0000, 80x25) and graphics mode 13h (A000:0000, 320x200x256), the 256
// colour registers (each component keeps its low 6 bits, as the DAC does), the
// text cursor kept in the BIOS data area, display combination (1A00h), EGA
// information (12h/BL=10h) and the equipment list. Which adapter answers is a
// machine setting, so that every branch of adapter detection can be met.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

class Machine;

class VideoCard {
public:
    explicit VideoCard(Machine& machine);
    void reset();

    uint8_t mode() const { return mode_; }
    bool graphicsMode() const { return mode_ == 0x13; }
    // As INT 10h AH=00h: clears the mode's display memory (text: spaces in
    // attribute 07h; graphics: zeros), resets the cursor and the colour
    // registers to the mode's defaults, records the mode in the BIOS data area.
    void setMode(uint8_t mode);

    // Colour registers, 256 x (red, green, blue), 6-bit values.
    const std::array<uint8_t, 768>& dac() const { return dac_; }
    void setDac(int reg, uint8_t red, uint8_t green, uint8_t blue);
    void dacEntry(int reg, uint8_t& red, uint8_t& green, uint8_t& blue) const;

    // Text cursor, 0-based (column 0..79, row 0..24), kept at 0040:0050.
    int cursorColumn() const;
    int cursorRow() const;
    void setCursor(int column, int row);

private:
    void int10(Machine& m, struct Registers& r);

    Machine& machine_;
    uint8_t mode_ = 0x03;
    std::array<uint8_t, 768> dac_{};
};

}  // namespace pc
