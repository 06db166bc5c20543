// Machine settings: which hardware the virtual PC pretends to have.
#pragma once

#include <cstdint>
#include <optional>

namespace pc {

struct MachineSettings {
    enum class Mouse { On, Off, Iret };           // driver present; vector 33h empty; vector 33h at an IRET byte
    enum class Ega { Colour, Mono, None };        // answer of INT 10h AH=12h BL=10h
    enum class Equipment { Colour, Mono, None };  // initial video mode bits of INT 11h

    Mouse mouse = Mouse::On;
    std::optional<uint8_t> displayCode = 0x08;  // BL of INT 10h AX=1A00h; empty: BIOS without function 1Ah
    Ega ega = Ega::Colour;
    Equipment equipment = Equipment::Colour;
    // Whoever shows the machine can show the 320x200 graphics screen (a
    // window, a script that takes snapshots); a text-only terminal cannot.
    bool graphicsDisplay = true;
    // The DOS version the machine runs (function 30h). Before 3.0 DOS records
    // no program path in the environment.
    uint8_t dosMajor = 5;
    uint8_t dosMinor = 0;
};

}  // namespace pc
