// The image tools' test bench: a virtual PC in mode 13h showing a known picture.
#include "tests/tools/interactive_fixture.h"

#include <algorithm>

#include "platform/pc/dos/dos.h"

namespace quiltest {

namespace {

// Detection routine for the VGA256 user driver; returning 0 selects the driver's mode 0.
int DetectBuiltIn() { return 0; }

Picture MakePattern() {
    Picture p(64000);
    for (int y = 0; y < 200; ++y) {
        // Each value is reduced mod 16: (1,0) gives 7 and (0,1) gives 13, so horizontal and
        // vertical neighbours mostly differ.
        for (int x = 0; x < 320; ++x) p[size_t(y * 320 + x)] = uint8_t((x * 7 + y * 13 + (x * y) % 5) % 16);
    }
    return p;
}

// Row-major, 320 bytes per row, as on the mode 13h screen.
uint8_t At(const Picture& screen, int x, int y) { return screen[size_t(y * 320 + x)]; }

}  // namespace

InteractiveTest::InteractiveTest() : pattern(MakePattern()) {
    machine = std::make_unique<pc::PersonalComputer>(pc::MachineSettings{}, &host);
    graphics = std::make_unique<gfx::Graphics>(*machine);
    graphics->installuserdriver("VGA256", DetectBuiltIn);
    int driver = gfx::DETECT, mode = 0;
    graphics->initgraph(&driver, &mode, "");
    EXPECT_EQ(graphics->graphresult(), gfx::grOk);
    runtime = std::make_unique<pc::Runtime>(*machine);
    services = std::make_unique<quilton::Services>(*machine, *graphics, *runtime, pc::FarPtr{0x3000, 0});
    ui = std::make_unique<quilton::UiContext>(*services);
    EXPECT_TRUE(ui->AllocateBarImage());
    // Registers 15 and 255 get non-white values so a test can tell whether a tool restores them
    // after borrowing them.
    ui->services.SetColourRegister(15, kColour15.red, kColour15.green, kColour15.blue);
    ui->services.SetColourRegister(255, kColour255.red, kColour255.green, kColour255.blue);
    Show(pattern);
}

void InteractiveTest::Show(const Picture& picture) {
    // A 64000-byte picture covers the whole screen; the strip is saved afterwards so it holds the
    // new picture.
    std::copy(picture.begin(), picture.end(), ui->services.Screen().begin());
    ui->SaveStrip();
}

Picture InteractiveTest::Screen() {
    const auto screen = ui->services.Screen();
    return Picture(screen.begin(), screen.end());
}

Rgb InteractiveTest::Register(int16_t reg) {
    Rgb c;
    ui->services.GetColourRegister(reg, &c.red, &c.green, &c.blue);
    return c;
}

std::vector<std::array<int, 2>> InteractiveTest::Differences(const Picture& a, const Picture& b) const {
    std::vector<std::array<int, 2>> found;
    for (int i = 0; i < 64000; ++i) {
        // Index to (x, y): i = 641 gives (1, 2).
        if (a[size_t(i)] != b[size_t(i)]) found.push_back({i % 320, i / 320});
    }
    return found;
}

// Raised: black inner frame, white left bevel. Pressed: white inner frame,
// dark grey left bevel.
bool ShowsPressed(const Picture& screen, int x, int y) {
    // Both probes sit on row y + 10: x + 3 is the inner frame and x + 1 the bevel; 15 is white, 8
    // dark grey, 0 black.
    return At(screen, x + 3, y + 10) == 15 && At(screen, x + 1, y + 10) == 8;
}

bool ShowsRaised(const Picture& screen, int x, int y) {
    return At(screen, x + 3, y + 10) == 0 && At(screen, x + 1, y + 10) == 15;
}

}  // namespace quiltest
