// How the adapter identifies itself: the display combination code (INT 10h
// AX=1A00h), the EGA information (AH=12h, BL=10h) and the video bits of the
// equipment word (INT 11h). Each answer comes from the machine settings, so a
// test can make the machine any of the adapters a program tells apart.

#include <algorithm>
#include <array>

#include "platform/pc/bios/private/video_services.h"
#include "platform/pc/core/machine.h"

namespace pc::video_services {

namespace {

constexpr uint8_t kDisplayCombinationSupported = 0x1A;
constexpr uint8_t kEgaInformation = 0x10;
constexpr uint8_t kMemory256K = 3;
constexpr uint16_t kColourSwitches = 0x0009;
constexpr uint16_t kMonoSwitches = 0x000B;

// Bits 0 (a diskette drive) and 1 (a maths coprocessor) as a 486 reports them.
constexpr uint16_t kBaseEquipment = 0x0003;

}  // namespace

bool showsMode13(const MachineSettings& settings) {
    constexpr std::array<uint8_t, 5> kVgaOrMcga{0x07, 0x08, 0x0A, 0x0B, 0x0C};
    return settings.displayCode &&
           std::find(kVgaOrMcga.begin(), kVgaOrMcga.end(), *settings.displayCode) != kVgaOrMcga.end();
}

void displayCombination(VideoCard&, Machine& m, Registers& r) {
    const auto& code = m.settings().displayCode;
    if (!code) return;  // a BIOS without the function leaves AX as it was
    switch (r.al()) {
        case 0x00:
            r.setAL(kDisplayCombinationSupported);
            r.setBL(*code);
            r.setBH(0);
            break;
        case 0x01: r.setAL(kDisplayCombinationSupported); break;
        default: break;
    }
}

void alternateSelect(VideoCard&, Machine& m, Registers& r) {
    if (r.bl() != kEgaInformation) return;
    switch (m.settings().ega) {
        case MachineSettings::Ega::None: return;  // BX stays 0010h: no EGA BIOS
        case MachineSettings::Ega::Colour:
            r.setBH(0);
            r.setBL(kMemory256K);
            r.cx = kColourSwitches;
            return;
        case MachineSettings::Ega::Mono:
            r.setBH(1);
            r.setBL(kMemory256K);
            r.cx = kMonoSwitches;
            return;
    }
}

uint16_t equipmentWord(const MachineSettings& settings) {
    uint16_t videoBits = 0;
    switch (settings.equipment) {
        case MachineSettings::Equipment::Colour: videoBits = 0b10; break;  // 80x25 colour
        case MachineSettings::Equipment::Mono: videoBits = 0b11; break;    // 80x25 monochrome
        case MachineSettings::Equipment::None: videoBits = 0b00; break;
    }
    return uint16_t(kBaseEquipment | (videoBits << 4));
}

}  // namespace pc::video_services
