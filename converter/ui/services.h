// The converter's own thin wrappers over the machine's services: the mouse
// driver (INT 33h), the colour registers (INT 10h AH=10h), adapter and mouse
// detection, the DOS keyboard and the millisecond wait. Palettes pass through
// a 768-byte transfer buffer in the program's own segment, because the BIOS
// reads and writes them at a far address in the machine's memory.
#pragma once

#include <cstdint>

#include "common/palette_file.h"
#include "platform/pc/core/machine.h"

namespace quilton {

class Services {
public:
    Services(pc::Machine& machine, pc::FarPtr transfer);

    pc::Machine& machine() { return machine_; }
    // 768 bytes in the program's own segment for data the machine reads by address.
    pc::FarPtr transfer() const { return transfer_; }

    // AX = function, BX/CX/DX from the three words; afterwards BX -> *buttons,
    // CX halved (driver units -> screen pixels) -> *x, DX -> *y. AX is not passed on.
    void MouseCall(int16_t function, int16_t* buttons, int16_t* x, int16_t* y);
    // Functions 4, 7 and 8, called with their registers loaded directly.
    void MouseSetPosition(int16_t x, int16_t y);
    void MouseSetHorizontalRange(int16_t minimum, int16_t maximum);
    void MouseSetVerticalRange(int16_t minimum, int16_t maximum);

    void ReadPalette(common::Palette& palette);
    void LoadPalette(const common::Palette& palette);
    void SetColourRegister(int16_t reg, uint8_t red, uint8_t green, uint8_t blue);
    void GetColourRegister(int16_t reg, uint8_t* red, uint8_t* green, uint8_t* blue);

    int16_t AdapterClass();
    int16_t MousePresent();

    bool KeyWaiting();      // DOS 0Bh
    uint8_t ReadKey();      // DOS 07h: waits, no echo
    void Wait(uint32_t milliseconds);

private:
    void MouseSetPair(int16_t function, int16_t cx, int16_t dx);
    void PaletteBlock(uint16_t function);

    pc::Machine& machine_;
    pc::FarPtr transfer_;
};

}  // namespace quilton
