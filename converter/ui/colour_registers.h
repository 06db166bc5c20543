// Colour registers borrowed while something of the program's own is on the
// screen: the exclusive-or marks (selection outlines, the zoom frame, the
// reduction's progress line) read a register first, make it white and give it
// back; the bars set their four greys whatever the picture's palette holds.
#pragma once

#include <cstdint>

#include "converter/ui/services.h"

namespace quilton {

struct KeptRegister {
    int16_t reg = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

KeptRegister KeepRegister(Services& services, int16_t reg);
void MakeWhite(Services& services, int16_t reg);
void GiveBack(Services& services, const KeptRegister& kept);

// Registers 0, 7, 8 and 15 as black, light grey, dark grey and white.
void ShowBarGreys(Services& services);

}  // namespace quilton
