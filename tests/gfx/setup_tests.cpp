/*
 * Checks how Graphics opens and closes the screen on a virtual PC. installuserdriver registers
 * VGA256 with a detection callback, and initgraph with DETECT then picks it, switches to mode 13h,
 * clears display memory and sets defaults. closegraph, or any failed start, leaves the video card
 * in mode 03h. Failures are read through graphresult, which resets after each read. Drawing calls
 * change nothing while the screen is not open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/gfx/graphics.h"
#include "platform/pc/bios/video.h"
#include "platform/pc/core/host.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/dos.h"

namespace gfx {
namespace {

// Detection callbacks for installuserdriver: per the cases below, 0 counts as present and -1 as
// absent.
int detectPresent() { return 0; }
int detectAbsent() { return -1; }

// The whole display memory, starting at the graphics segment.
std::span<uint8_t> displayMemory(pc::Machine& machine) {
    return machine.memory().block(pc::FarPtr{pc::kGraphicsSegment, 0}, pc::kGraphicsBytes);
}

TEST(GraphicsSetup, OpensMode13hClearedWithDefaultsAndClosesBackToText) {
    pc::PersonalComputer machine;
    Graphics graphics(machine);
    const int number = graphics.installuserdriver("VGA256", detectPresent);
    EXPECT_GE(number, 0);
    // The screen is pre-filled with 0x5A, so the all-zero check afterwards shows that initgraph
    // cleared it.
    std::ranges::fill(displayMemory(machine), uint8_t(0x5A));

    int driver = DETECT;
    int mode = 0;
    graphics.initgraph(&driver, &mode, "");

    EXPECT_EQ(graphics.graphresult(), grOk);
    // DETECT is replaced by the number that installuserdriver returned, and mode 0 is kept.
    EXPECT_EQ(driver, number);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(pc::VideoCard::of(machine).mode(), 0x13);
    EXPECT_TRUE(std::ranges::all_of(displayMemory(machine), [](uint8_t p) { return p == 0; }));
    EXPECT_EQ(graphics.getcolor(), 255);
    EXPECT_EQ(graphics.getmaxx(), 319);
    EXPECT_EQ(graphics.getmaxy(), 199);

    graphics.closegraph();
    EXPECT_EQ(pc::VideoCard::of(machine).mode(), 0x03);
}

// Each case makes initgraph fail in a different way: a host without a graphics display, a
// detection callback saying absent, or an adapter code without mode 13h.
struct FailureCase {
    const char* name;
    bool graphicsDisplay;
    uint8_t displayCode;  // 04h: an EGA, which has no mode 13h
    int (*detect)();
    int expected;
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class GraphicsSetupFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(GraphicsSetupFailure, ReportsCodeAndMessageAndLeavesTextMode) {
    const FailureCase& c = GetParam();
    pc::MachineSettings settings;
    settings.displayCode = c.displayCode;
    settings.graphicsDisplay = c.graphicsDisplay;
    pc::PersonalComputer machine(settings);
    Graphics graphics(machine);
    graphics.installuserdriver("VGA256", c.detect);

    int driver = DETECT;
    int mode = 0;
    graphics.initgraph(&driver, &mode, "");

    const int code = graphics.graphresult();
    EXPECT_EQ(code, c.expected);
    EXPECT_EQ(std::string(graphics.grapherrormsg(code)), c.message);
    // A second read right after a failure must give grOk.
    EXPECT_EQ(graphics.graphresult(), grOk) << "reading the result resets it";
    EXPECT_EQ(pc::VideoCard::of(machine).mode(), 0x03);
    EXPECT_FALSE(graphics.active());
}

// The name generator labels each instance with its case name.
INSTANTIATE_TEST_SUITE_P(Cases, GraphicsSetupFailure,
                         ::testing::Values(FailureCase{"HostWithoutGraphics", false, 0x08, detectPresent, grNotDetected,
                                                       "Graphics hardware not detected"},
                                           FailureCase{"DetectionSaysAbsent", true, 0x08, detectAbsent, grNotDetected,
                                                       "Graphics hardware not detected"},
                                           FailureCase{"AdapterRefusesMode13h", true, 0x04, detectPresent,
                                                       grNotDetected, "Graphics hardware not detected"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(GraphicsSetup, UnknownDriverNumberIsRefused) {
    pc::PersonalComputer machine;
    Graphics graphics(machine);
    int driver = 7;
    int mode = 0;
    // Driver number 7 was never installed, so initgraph refuses it with grInvalidDriver.
    graphics.initgraph(&driver, &mode, "");
    EXPECT_EQ(graphics.graphresult(), grInvalidDriver);
    // The messages for grNoInitGraph and grOk are checked directly, since this test produces
    // neither code.
    EXPECT_EQ(std::string(graphics.grapherrormsg(grNoInitGraph)), "Graphics not initialized (use initgraph)");
    EXPECT_EQ(std::string(graphics.grapherrormsg(grOk)), "No error");
}

TEST(GraphicsSetup, DrawingBeforeInitgraphOrAfterClosegraphTouchesNothing) {
    pc::PersonalComputer machine;
    Graphics graphics(machine);
    auto drawEverything = [&] {
        graphics.setcolor(9);
        graphics.setfillstyle(SOLID_FILL, 9);
        graphics.bar(0, 0, 319, 199);
        graphics.line(0, 0, 319, 199);
        graphics.rectangle(1, 1, 100, 100);
        graphics.putpixel(5, 5, 9);
        graphics.outtextxy(0, 0, "ABC");
    };
    // Before initgraph every call must be ignored, even a full-screen bar.
    drawEverything();
    EXPECT_TRUE(std::ranges::all_of(displayMemory(machine), [](uint8_t p) { return p == 0; }));

    int driver = DETECT;
    int mode = 0;
    graphics.initgraph(&driver, &mode, "");
    graphics.closegraph();
    // Zeroed after closegraph, so the check sees only writes made after the screen was closed.
    std::ranges::fill(displayMemory(machine), uint8_t(0));
    drawEverything();
    EXPECT_TRUE(std::ranges::all_of(displayMemory(machine), [](uint8_t p) { return p == 0; }));
}

TEST(GraphicsSetup, SetRgbPaletteSetsOneColourRegister) {
    pc::PersonalComputer machine;
    Graphics graphics(machine);
    int driver = DETECT;
    int mode = 0;
    graphics.initgraph(&driver, &mode, "");
    // Components are 6-bit DAC values, 0..63, and are read back unchanged from register 200.
    graphics.setrgbpalette(200, 10, 20, 63);
    uint8_t r = 0, g = 0, b = 0;
    pc::VideoCard::of(machine).dacEntry(200, r, g, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 63);
}

}  // namespace
}  // namespace gfx
