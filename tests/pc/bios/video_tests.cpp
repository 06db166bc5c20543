// The video BIOS: modes, the colour registers, adapter identification and the
// text services the console and the start-up screen rely on.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "platform/pc/bios/bios_data.h"
#include "platform/pc/bios/video.h"
#include "platform/pc/calls/int10.h"
#include "tests/pc/support/devices_support.h"

namespace pc {
namespace {

using testing::kScratch;

// INT 10h with registers given by value, for what the typed calls do not
// cover: the functions they do not offer (teletype, read back, character
// only, scroll down) and the registers a BIOS must leave alone when it lacks
// a function, which only shows when the caller fills them first.
Registers videoRegisters(Machine& machine, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    // The interrupt runs on r, so the registers returned are the ones the handler left.
    Registers r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    machine.interrupt(0x10, r);
    return r;
}

// Two bytes a cell on an 80-column page, the character in the low byte and the attribute in the
// high, so a blank in grey on black reads 0720h.
uint16_t textCell(const Machine& machine, int column, int row) {
    return machine.memory().read16(FarPtr{kTextSegment, uint16_t((row * 80 + column) * 2)}.linear());
}

// Markers come first: the last graphics byte at 63999 (320 times 200 minus one) and a cursor at
// 10,5. Mode 13h must zero the byte, home the cursor and record the mode in the BIOS data.
TEST(VideoModes, GraphicsModeClearsItsMemoryAndTextModeFillsBlanks) {
    testing::BiosMachine machine;
    machine.memory().write8(FarPtr{kGraphicsSegment, 63999}, 0x55);
    pc::VideoCard::of(machine).setCursor(10, 5);

    int10::setMode(machine, 0x13);

    EXPECT_TRUE(pc::VideoCard::of(machine).graphicsMode());
    EXPECT_EQ(machine.memory().read8(FarPtr{kGraphicsSegment, 63999}), 0);
    EXPECT_EQ(BiosData(machine.memory()).videoMode(), 0x13);
    EXPECT_EQ(pc::VideoCard::of(machine).cursorColumn(), 0);
    EXPECT_EQ(int10::getMode(machine).mode, 0x13);

    // Offset 3998 is cell 79,24, the last of the page ((24 * 80 + 79) * 2), so mode 3 must blank
    // it with the rest.
    machine.memory().write16(FarPtr{kTextSegment, 3998}, 0x4E41);
    int10::setMode(machine, 0x03);

    const int10::VideoMode text = int10::getMode(machine);
    EXPECT_EQ(text.mode, 0x03);
    EXPECT_EQ(text.columns, 80);
    EXPECT_EQ(textCell(machine, 0, 0), 0x0720);
    EXPECT_EQ(textCell(machine, 79, 24), 0x0720);
    EXPECT_EQ(BiosData(machine.memory()).columns(), 80);
}

// The first five codes are those the test treats as VGA or MCGA; for the others, or no code, the
// mode 13h request is refused and mode 3 stays.
TEST(VideoModes, Mode13hNeedsAVgaOrMcga) {
    const std::vector<std::pair<std::optional<uint8_t>, bool>> cases = {
        {0x07, true},          {0x08, true},  {0x0A, true},  {0x0B, true},  {0x0C, true},
        {std::nullopt, false}, {0x04, false}, {0x05, false}, {0x02, false}, {0x01, false},
    };
    for (const auto& [code, shows] : cases) {
        MachineSettings settings;
        settings.displayCode = code;
        testing::BiosMachine machine(settings);
        int10::setMode(machine, 0x13);
        EXPECT_EQ(int10::getMode(machine).mode, shows ? 0x13 : 0x03) << "display code " << (code ? int(*code) : -1);
    }
}

// Each component keeps its low six bits: FFh gives 63, 40h gives 0, 81h gives 1.
TEST(VideoPalette, OneRegisterKeepsTheLowSixBitsOfEachComponent) {
    testing::BiosMachine machine;
    int10::setColourRegister(machine, 200, {0xFF, 0x40, 0x81});

    const int10::Rgb got = int10::getColourRegister(machine, 200);
    EXPECT_EQ(got.red, 63);
    EXPECT_EQ(got.green, 0);
    EXPECT_EQ(got.blue, 1);
}

TEST(VideoPalette, BlockLoadAndReadRoundTrip) {
    testing::BiosMachine machine;
    std::array<uint8_t, 768> table{};
    // Values stay below 64 so the six-bit mask leaves them intact; 768 bytes are 256 registers of
    // three components, read back into a separate area.
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = uint8_t((i * 37 + 5) % 64);
    machine.memory().copyIn(kScratch.linear(), table);

    int10::setColourBlock(machine, 0, 256, kScratch);
    int10::getColourBlock(machine, 0, 256, kScratch + 0x1000);

    std::array<uint8_t, 768> back{};
    machine.memory().copyOut((kScratch + 0x1000).linear(), back);
    EXPECT_EQ(back, table);
    EXPECT_EQ(pc::VideoCard::of(machine).dac(), table);
}

// A two-register block from 254 covers 254 and 255 only; 7Fh, C0h and 41h mask to 63, 0 and 1, and
// 253 stays zero.
TEST(VideoPalette, BlockLoadMasksAndStartsAtTheFirstRegister) {
    testing::BiosMachine machine;
    const std::array<uint8_t, 6> table{0x7F, 0xC0, 0x41, 1, 2, 3};
    machine.memory().copyIn(kScratch.linear(), table);

    int10::setColourBlock(machine, 254, 2, kScratch);

    uint8_t red = 0, green = 0, blue = 0;
    pc::VideoCard::of(machine).dacEntry(254, red, green, blue);
    EXPECT_EQ(red, 63);
    EXPECT_EQ(green, 0);
    EXPECT_EQ(blue, 1);
    pc::VideoCard::of(machine).dacEntry(255, red, green, blue);
    EXPECT_EQ(blue, 3);
    pc::VideoCard::of(machine).dacEntry(253, red, green, blue);
    EXPECT_EQ(red + green + blue, 0) << "a register outside the block is untouched";
}

// Register 6 is set first so the mode set must overwrite it; the check reads registers 1, 6 and 15
// at three bytes each (indices 3, 18, 45).
TEST(VideoPalette, ModeSetLoadsTheTextColoursIntoTheFirstSixteen) {
    testing::BiosMachine machine;
    pc::VideoCard::of(machine).setDac(6, 1, 2, 3);
    pc::VideoCard::of(machine).setMode(0x13);
    const std::array<uint8_t, 9> expected{0, 0, 42, 42, 21, 0, 63, 63, 63};  // blue, brown, white
    const auto& dac = pc::VideoCard::of(machine).dac();
    const std::array<uint8_t, 9> got{dac[3], dac[4], dac[5], dac[18], dac[19], dac[20], dac[45], dac[46], dac[47]};
    EXPECT_EQ(got, expected);
}

// Function 1Ah with AL 0: BX starts at FFFFh so the display code 0008h must be written. Without a
// display code, AX and BX come back as passed.
TEST(VideoAdapter, DisplayCombinationAnswersOnlyWhenTheBiosHasIt) {
    testing::BiosMachine vga;
    const Registers answered = videoRegisters(vga, 0x1A00, 0xFFFF);
    EXPECT_EQ(answered.al(), 0x1A);
    EXPECT_EQ(answered.bx, 0x0008);

    MachineSettings settings;
    settings.displayCode = std::nullopt;
    testing::BiosMachine older(settings);
    const Registers silent = videoRegisters(older, 0x1A00, 0x1234);
    EXPECT_EQ(silent.ax, 0x1A00);
    EXPECT_EQ(silent.bx, 0x1234);
}

// Function 12h with BL 10h: with no EGA, BX and CX keep the values passed in; otherwise BH gives 0
// for colour and 1 for mono, and BL and CX change.
TEST(VideoAdapter, EgaInformationFollowsTheSetting) {
    struct Case {
        MachineSettings::Ega ega;
        uint16_t bx, cx;
    };
    for (const Case& c :
         {Case{MachineSettings::Ega::None, 0x0010, 0xABCD}, Case{MachineSettings::Ega::Colour, 0x0003, 0x0009},
          Case{MachineSettings::Ega::Mono, 0x0103, 0x000B}}) {
        MachineSettings settings;
        settings.ega = c.ega;
        testing::BiosMachine machine(settings);
        const Registers r = videoRegisters(machine, 0x1200, 0x0010, 0xABCD);
        EXPECT_EQ(r.bx, c.bx) << int(c.ega);
        EXPECT_EQ(r.cx, c.cx) << int(c.ega);
    }
}

// Bits 4 and 5 of the equipment word hold the initial video mode setting, and bit 0 a diskette
// drive.
TEST(VideoAdapter, EquipmentListCarriesTheInitialVideoMode) {
    struct Case {
        MachineSettings::Equipment equipment;
        uint16_t bits;
    };
    for (const Case& c : {Case{MachineSettings::Equipment::Colour, 0b10}, Case{MachineSettings::Equipment::Mono, 0b11},
                          Case{MachineSettings::Equipment::None, 0b00}}) {
        MachineSettings settings;
        settings.equipment = c.equipment;
        testing::BiosMachine machine(settings);
        const uint16_t equipment = int11::equipmentList(machine);
        EXPECT_EQ((equipment >> 4) & 3, c.bits) << int(c.equipment);
        EXPECT_EQ(equipment & 1, 1) << "a diskette drive is reported";
    }
}

TEST(VideoText, TeletypeHandlesControlsAndScrollsAtTheBottom) {
    testing::BiosMachine machine;
    // Function 0Eh writes AL at the cursor and moves on, acting on control characters instead of
    // writing them.
    auto teletype = [&](const char* text) {
        for (const char* p = text; *p != 0; ++p) videoRegisters(machine, uint16_t(0x0E00 | uint8_t(*p)));
    };
    auto cursor = [&] {
        const int10::CursorPosition at = int10::getCursorPosition(machine);
        return std::pair<int, int>{at.column, at.row};
    };
    // Backspace returns to column 1 so C overwrites B; carriage return and line feed leave the
    // cursor at column 0, row 1.
    teletype("AB\bC\r\n");
    EXPECT_EQ(textCell(machine, 0, 0), 0x0741);
    EXPECT_EQ(textCell(machine, 1, 0), 0x0743) << "backspace moves back, the next character overwrites";
    EXPECT_EQ(cursor(), (std::pair{0, 1}));

    int10::setCursorPosition(machine, 78, 24);
    // X and Y fill columns 78 and 79 of row 24. Z wraps below the screen, so the page scrolls up
    // one row: X and Y end on row 23 and Z at 0,24.
    teletype("XYZ");  // Z wraps past the last row: the screen scrolls
    EXPECT_EQ(cursor(), (std::pair{1, 24}));
    EXPECT_EQ(textCell(machine, 78, 23), 0x0758);
    EXPECT_EQ(textCell(machine, 79, 23), 0x0759);
    EXPECT_EQ(textCell(machine, 0, 24), 0x075A);
    EXPECT_EQ(textCell(machine, 1, 0), 0x0720) << "the old first row is gone";
    teletype("\a");
    EXPECT_EQ(cursor(), (std::pair{1, 24}));
}

TEST(VideoText, WriteRepeatsWithoutMovingTheCursorAndReadsBack) {
    testing::BiosMachine machine;
    int10::setCursorPosition(machine, 78, 2);
    int10::writeCharacterAndAttribute(machine, 0xDB, 0x1E, 3);  // three full blocks, yellow on blue

    // The three cells run from 78,2 past the row end into 0,3, and the cursor stays at 78,2;
    // function 08h then reads the attribute into AH and the character into AL.
    EXPECT_EQ(textCell(machine, 78, 2), 0x1EDB);
    EXPECT_EQ(textCell(machine, 79, 2), 0x1EDB);
    EXPECT_EQ(textCell(machine, 0, 3), 0x1EDB);
    EXPECT_EQ(textCell(machine, 1, 3), 0x0720);
    const int10::CursorPosition cursor = int10::getCursorPosition(machine);
    EXPECT_EQ(cursor.column, 78);
    EXPECT_EQ(cursor.row, 2);
    EXPECT_EQ(videoRegisters(machine, 0x0800).ax, 0x1EDB);

    // AL holds A, BH page 0, CX count 1; the cell keeps its attribute 1Eh.
    videoRegisters(machine, 0x0A41, 0x0000, 1);  // character only
    EXPECT_EQ(textCell(machine, 78, 2), 0x1E41);
}

TEST(VideoText, ScrollWindowMovesOnlyInsideItAndBlanksWithTheAttribute) {
    testing::BiosMachine machine;
    for (int row = 0; row < 5; ++row) {
        int10::setCursorPosition(machine, 0, uint8_t(row));
        int10::writeCharacterAndAttribute(machine, uint8_t('0' + row), 0x07, 80);  // row n full of digit n
    }
    int10::scrollUp(machine, 1, 0x70, 2, 1, 5, 3);  // up one line: rows 1..3, columns 2..5
    // Row 2's digit moves up into row 1 and row 3's into row 2; the window's bottom row is blanked
    // with attribute 70h, and cells outside keep their digits.
    EXPECT_EQ(textCell(machine, 2, 1), 0x0732);
    EXPECT_EQ(textCell(machine, 5, 2), 0x0733);
    EXPECT_EQ(textCell(machine, 2, 3), 0x7020);
    EXPECT_EQ(textCell(machine, 6, 1), 0x0731) << "outside the window";
    EXPECT_EQ(textCell(machine, 2, 4), 0x0734);

    // Function 07h with AL 1 and attribute 1Fh in BH; CX 0000h and DX 0001h bound the window to
    // columns 0 and 1 of row 0, so column 2 keeps its 0.
    videoRegisters(machine, 0x0701, 0x1F00, 0x0000, 0x0001);  // down one line: rows 0..0 clears it
    EXPECT_EQ(textCell(machine, 0, 0), 0x1F20);
    EXPECT_EQ(textCell(machine, 2, 0), 0x0730);

    int10::scrollUp(machine, 0, 0x07, 0, 0, 79, 24);  // no lines: the window, here the whole screen, is cleared
    EXPECT_EQ(textCell(machine, 2, 4), 0x0720);
}

}  // namespace
}  // namespace pc
