// Colour registers borrowed for the temporary exclusive-or marks (selection
// outlines, the zoom frame): read first, made white while the mark is on the
// screen, and given back afterwards.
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

}  // namespace quilton
