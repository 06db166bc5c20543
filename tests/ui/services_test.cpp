// The converter's own service wrappers over the machine's interrupts.
#include <gtest/gtest.h>

#include <optional>

#include "converter/ui/services.h"
#include "platform/gfx/graphics.h"
#include "platform/pc/bios/mouse.h"
#include "platform/pc/bios/video.h"
#include "platform/pc/crt/runtime.h"
#include "platform/pc/dos/dos.h"

namespace {

using quilton::Services;

// The same transfer pointer as the Services the buttons tests build.
constexpr pc::FarPtr kTransfer{0x2000, 0x0100};

// A machine with the services on it, as QUILTON has them when it runs.
struct Rig {
    // The default member initializers below run after machine(settings) in declaration order, so
    // each of graphics, runtime and s gets a built machine.
    explicit Rig(pc::MachineSettings settings = {}) : machine(settings) {}
    pc::PersonalComputer machine;
    gfx::Graphics graphics{machine};
    pc::Runtime runtime{machine};
    Services s{machine, graphics, runtime, kTransfer};
};

TEST(MouseCall, HalvesTheHorizontalPositionForEveryFunction) {
    Rig rig;
    pc::Machine& machine = rig.machine;
    Services& s = rig.s;
    struct Case {
        int driverX;
        int16_t pixel;
    };
    // MouseCall halves the driver x with truncation: 639 and 638 give 319, 1 gives 0, 321 gives
    // 160; y is passed back unchanged.
    for (const Case c : {Case{638, 319}, Case{639, 319}, Case{0, 0}, Case{1, 0}, Case{321, 160}}) {
        pc::MouseDriver::of(machine).hostMoveTo(c.driverX, 50);
        int16_t buttons = 0, x = 0, y = 0;
        s.MouseCall(3, &buttons, &x, &y);
        EXPECT_EQ(x, c.pixel) << "driver x " << c.driverX;
        EXPECT_EQ(y, 50);
    }
    // Show and hide return nothing: the scratch word passed for x comes back halved.
    for (int16_t function : {int16_t(1), int16_t(2)}) {
        int16_t buttons = 0, x = 100, y = 7;
        s.MouseCall(function, &buttons, &x, &y);
        EXPECT_EQ(x, 50) << "function " << function;
        // y keeps the 7 that was passed in.
        EXPECT_EQ(y, 7);
    }
}

TEST(Palette, LoadThenReadGivesTheSameBytes) {
    Rig rig;
    Services& s = rig.s;
    common::Palette in{};
    // (i * 7) % 64 keeps every byte in 0..63, the range of a VGA colour component, and varies from
    // entry to entry, so a shifted or partial copy would fail the comparison.
    for (size_t i = 0; i < in.size(); ++i) in[i] = uint8_t((i * 7) % 64);
    s.LoadPalette(in);
    common::Palette out{};
    s.ReadPalette(out);
    EXPECT_EQ(out, in);

    // A single register is checked in both directions as well: 200 set to (1, 2, 3) reads back as
    // (1, 2, 3).
    s.SetColourRegister(200, 1, 2, 3);
    uint8_t r = 0, g = 0, b = 0;
    s.GetColourRegister(200, &r, &g, &b);
    EXPECT_EQ((std::array<uint8_t, 3>{r, g, b}), (std::array<uint8_t, 3>{1, 2, 3}));
}

struct AdapterCase {
    const char* name;
    // When empty, the class comes from the ega setting, and failing that from the equipment
    // setting.
    std::optional<uint8_t> displayCode;
    pc::MachineSettings::Ega ega;
    pc::MachineSettings::Equipment equipment;
    int16_t expected;
};

class AdapterClassCases : public testing::TestWithParam<AdapterCase> {};

// With a display code, ega and equipment are all Colour, so only the code decides: 1 gives 1, 4
// gives 4, 5 gives 3, 7 gives 5, 8 gives 6, 0x0B gives 7, 0x0A and 0x0C give 8, and 2, 3, 6, 9 and
// 0x0D give 2. Without one: EGA colour 4, EGA mono 3, then equipment colour 2, mono 1, none 0.
TEST_P(AdapterClassCases, FollowTheDisplayCombinationThenEgaThenEquipment) {
    const AdapterCase& c = GetParam();
    pc::MachineSettings settings;
    settings.displayCode = c.displayCode;
    settings.ega = c.ega;
    settings.equipment = c.equipment;
    Rig rig(settings);
    Services& s = rig.s;
    EXPECT_EQ(s.AdapterClass(), c.expected);
}

using Ega = pc::MachineSettings::Ega;
using Equipment = pc::MachineSettings::Equipment;

// Each instance is named by its case name.
INSTANTIATE_TEST_SUITE_P(
    Services, AdapterClassCases,
    testing::Values(AdapterCase{"none", 0x00, Ega::Colour, Equipment::Colour, 0},
                    AdapterCase{"mono", 0x01, Ega::Colour, Equipment::Colour, 1},
                    AdapterCase{"cga", 0x02, Ega::Colour, Equipment::Colour, 2},
                    AdapterCase{"code3", 0x03, Ega::Colour, Equipment::Colour, 2},
                    AdapterCase{"ega_colour", 0x04, Ega::Colour, Equipment::Colour, 4},
                    AdapterCase{"ega_mono", 0x05, Ega::Colour, Equipment::Colour, 3},
                    AdapterCase{"code6", 0x06, Ega::Colour, Equipment::Colour, 2},
                    AdapterCase{"vga_mono", 0x07, Ega::Colour, Equipment::Colour, 5},
                    AdapterCase{"vga_colour", 0x08, Ega::Colour, Equipment::Colour, 6},
                    AdapterCase{"code9", 0x09, Ega::Colour, Equipment::Colour, 2},
                    AdapterCase{"mcga_digital", 0x0A, Ega::Colour, Equipment::Colour, 8},
                    AdapterCase{"mcga_mono", 0x0B, Ega::Colour, Equipment::Colour, 7},
                    AdapterCase{"mcga_analogue", 0x0C, Ega::Colour, Equipment::Colour, 8},
                    AdapterCase{"above_0c", 0x0D, Ega::Colour, Equipment::Colour, 2},
                    AdapterCase{"no1a_ega_colour", std::nullopt, Ega::Colour, Equipment::Colour, 4},
                    AdapterCase{"no1a_ega_mono", std::nullopt, Ega::Mono, Equipment::Colour, 3},
                    AdapterCase{"no1a_colour_equipment", std::nullopt, Ega::None, Equipment::Colour, 2},
                    AdapterCase{"no1a_mono_equipment", std::nullopt, Ega::None, Equipment::Mono, 1},
                    AdapterCase{"no1a_no_equipment", std::nullopt, Ega::None, Equipment::None, 0}),
    [](const testing::TestParamInfo<AdapterCase>& param) { return param.param.name; });

TEST(MousePresent, NeedsAVectorThatIsNeitherEmptyNorAnIret) {
    struct Case {
        pc::MachineSettings::Mouse mouse;
        int16_t expected;
    };
    // Only Mouse::On yields 1; an Off vector and an Iret vector both yield 0.
    for (const Case c : {Case{pc::MachineSettings::Mouse::On, 1}, Case{pc::MachineSettings::Mouse::Off, 0},
                         Case{pc::MachineSettings::Mouse::Iret, 0}}) {
        pc::MachineSettings settings;
        settings.mouse = c.mouse;
        Rig rig(settings);
        Services& s = rig.s;
        EXPECT_EQ(s.MousePresent(), c.expected) << int(c.mouse);
    }
}

}  // namespace
