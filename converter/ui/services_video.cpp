// The colour registers, adapter detection and the picture in display memory.
#include <algorithm>

#include "converter/ui/services.h"
#include "platform/pc/calls/int10.h"
#include "platform/pc/core/machine.h"

namespace quilton {

namespace {

// Turns the active display code of the BIOS display-combination call into an adapter class; codes
// 0x0A and 0x0C both give McgaColour, and any code not listed falls back to Cga.
int16_t ClassFromDisplayCode(uint8_t code) {
    using namespace adapter_class;
    switch (code) {
        case 0x00: return NoDisplay;
        case 0x01: return Monochrome;
        case 0x02: return Cga;
        case 0x04: return EgaColour;
        case 0x05: return EgaMonochrome;
        case 0x07: return VgaMonochrome;
        case 0x08: return VgaColour;
        case 0x0A: return McgaColour;
        case 0x0B: return McgaMonochrome;
        case 0x0C: return McgaColour;
        default: return Cga;
    }
}

// Bits 4..5 of the equipment word: the video mode the machine starts in.
int16_t ClassFromEquipment(uint16_t equipment) {
    // For equipment 0x0030 the field is 3 and gives Monochrome; 1 and 2 give Cga; 0 gives
    // NoDisplay.
    switch ((equipment >> 4) & 3) {
        case 1:
        case 2: return adapter_class::Cga;
        case 3: return adapter_class::Monochrome;
        default: return adapter_class::NoDisplay;
    }
}

constexpr uint16_t kNoEga = 0x0010;  // BX as a BIOS without the EGA call leaves it

}  // namespace

// The BIOS writes all 256 registers into the transfer buffer first, and palette.size() bytes are
// then copied out of it.
void Services::ReadPalette(common::Palette& palette) {
    pc::int10::getColourBlock(machine_, 0, 256, transfer_);
    machine_.memory().copyOut(transfer_.linear(), std::span<uint8_t>(palette));
}

// The reverse order: the palette is staged in the transfer buffer before the BIOS reads all 256
// registers from it.
void Services::LoadPalette(const common::Palette& palette) {
    machine_.memory().copyIn(transfer_.linear(), std::span<const uint8_t>(palette));
    pc::int10::setColourBlock(machine_, 0, 256, transfer_);
}

void Services::SetColourRegister(int16_t reg, uint8_t red, uint8_t green, uint8_t blue) {
    pc::int10::setColourRegister(machine_, uint16_t(reg), {red, green, blue});
}

void Services::GetColourRegister(int16_t reg, uint8_t* red, uint8_t* green, uint8_t* blue) {
    const pc::int10::Rgb colour = pc::int10::getColourRegister(machine_, uint16_t(reg));
    *red = colour.red;
    *green = colour.green;
    *blue = colour.blue;
}

// Tries the display-combination call first; without it, an EGA information call that leaves BX at
// kNoEga sends the answer to the equipment word, and otherwise BH picks EGA colour or monochrome.
int16_t Services::AdapterClass() {
    const pc::int10::DisplayCombination combination = pc::int10::displayCombination(machine_);
    if (combination.supported) return ClassFromDisplayCode(combination.active);
    if (pc::int10::egaInformation(machine_).bx == kNoEga) return ClassFromEquipment(pc::int11::equipmentList(machine_));
    // Asked once more, as the detection always did: BH 0 is a colour display.
    return (pc::int10::egaInformation(machine_).bx >> 8) == 0 ? adapter_class::EgaColour : adapter_class::EgaMonochrome;
}

pc::FarPtr Services::ScreenAddress() const { return pc::FarPtr{pc::kGraphicsSegment, 0}; }

// A view of kGraphicsBytes of machine memory from the fixed graphics segment at offset 0.
std::span<uint8_t> Services::Screen() { return machine_.memory().block(ScreenAddress(), pc::kGraphicsBytes); }

// The same kPaletteBytes that ReadPalette and LoadPalette stage through, so those calls overwrite
// it.
std::span<uint8_t> Services::TransferBuffer() { return machine_.memory().block(transfer_, common::kPaletteBytes); }

}  // namespace quilton
