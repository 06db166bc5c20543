// The VGA adapter and its video BIOS (INT 10h, INT 11h): text mode 03h
// (B800:0000, 80x25) and graphics mode 13h (A000:0000, 320x200x256), the 256
// colour registers (each component keeps its low 6 bits, as the DAC does), the
// text cursor kept in the BIOS data area, display combination (1A00h), EGA
// information (12h/BL=10h) and the equipment list. Which adapter answers is a
// machine setting, so that every branch of adapter detection can be met.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/core/machine.h"

namespace pc {

class VideoCard final : public MachinePart {
public:
    explicit VideoCard(Machine& machine);
    static VideoCard& of(Machine& machine) { return machine.part<VideoCard>(); }
    static const VideoCard& of(const Machine& machine) { return machine.part<VideoCard>(); }
    void reset();

    uint8_t mode() const { return mode_; }
    bool graphicsMode() const { return mode_ == 0x13; }
    // As INT 10h AH=00h: clears the mode's display memory (text: spaces in
    // attribute 07h; graphics: zeros), resets the cursor and the colour
    // registers to the mode's defaults, records the mode in the BIOS data area.
    // Bit 7 set keeps the display memory as it is. A mode the adapter cannot
    // show (13h without a VGA or MCGA, or one this card does not know) leaves
    // everything unchanged.
    void setMode(uint8_t mode);
    bool modeAvailable(uint8_t mode) const;
    int columns() const { return graphicsMode() ? 40 : 80; }
    static constexpr int kRows = 25;

    // Colour registers, 256 x (red, green, blue), 6-bit values.
    const std::array<uint8_t, 768>& dac() const { return dac_; }
    void setDac(int reg, uint8_t red, uint8_t green, uint8_t blue);
    void dacEntry(int reg, uint8_t& red, uint8_t& green, uint8_t& blue) const;

    // Text cursor, 0-based (column 0..79, row 0..24), kept at 0040:0050.
    int cursorColumn() const;
    int cursorRow() const;
    void setCursor(int column, int row);

    // The colour registers as a mode set leaves them: the 16 text colours,
    // a grey ramp, hue rings in three intensities and saturations, then black.
    static std::array<uint8_t, 768> defaultDac();

private:
    void installBios();
    void registerDacPorts();
    void writeDacData(uint8_t value);
    uint8_t readDacData();

    Machine& machine_;
    uint8_t mode_ = 0x03;
    std::array<uint8_t, 768> dac_{};
    // The DAC's port interface (3C7h read index, 3C8h write index, 3C9h data):
    // three data accesses per register, then the index moves on.
    uint8_t dacWriteIndex_ = 0;
    uint8_t dacReadIndex_ = 0;
    uint8_t dacWriteComponent_ = 0;
    uint8_t dacReadComponent_ = 0;
    std::array<uint8_t, 3> dacPending_{};
};

}  // namespace pc
