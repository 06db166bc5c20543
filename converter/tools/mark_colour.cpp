// Borrowing colour registers for exclusive-or marks and giving them back.
#include "converter/tools/mark_colour.h"

namespace quilton {

namespace {
// The top of the 6-bit range of a DAC component, so three of them make full white.
constexpr uint8_t kFullIntensity = 63;
}

// Returns the register number with its present colour, which is all GiveBack needs to put it back.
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

}  // namespace quilton
