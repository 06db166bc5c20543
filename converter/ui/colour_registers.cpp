// Borrowing colour registers for marks and bars, and giving them back.
#include "converter/ui/colour_registers.h"

namespace quilton {

namespace {
// The top of the 6-bit range of a DAC component.
constexpr uint8_t kFullIntensity = 63;
}

// Records the register number with its colour so GiveBack needs nothing else.
KeptRegister KeepRegister(Services& services, int16_t reg) {
    KeptRegister kept;
    kept.reg = reg;
    services.GetColourRegister(reg, &kept.red, &kept.green, &kept.blue);
    return kept;
}

void MakeWhite(Services& services, int16_t reg) {
    services.SetColourRegister(reg, kFullIntensity, kFullIntensity, kFullIntensity);
}

void GiveBack(Services& services, const KeptRegister& kept) {
    services.SetColourRegister(kept.reg, kept.red, kept.green, kept.blue);
}

// Overwrites these four registers without keeping their old colours; 42 and 21 are two thirds and
// one third of 63.
void ShowBarGreys(Services& services) {
    services.SetColourRegister(0, 0, 0, 0);
    services.SetColourRegister(7, 42, 42, 42);
    services.SetColourRegister(8, 21, 21, 21);
    services.SetColourRegister(15, kFullIntensity, kFullIntensity, kFullIntensity);
}

}  // namespace quilton
