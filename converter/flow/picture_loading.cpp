#include "converter/flow/picture_loading.h"

#include <algorithm>
#include <string>

#include "converter/engine/colour/palette_choices.h"
#include "platform/gfx/graphics.h"

namespace quilton {

namespace {

// The driver is built into the graphics layer; this routine only answers the
// detection: present, mode 0 (320 x 200, 256 colours).
int DetectVga256() { return 0; }

}  // namespace

void OpenGraphics(Quilton& q) {
    gfx::Graphics& g = q.ui.graphics;
    g.installuserdriver("VGA256", DetectVga256);
    int driver = 0;  // automatic detection
    int mode = 0;
    g.initgraph(&driver, &mode, "");
    const int result = g.graphresult();
    if (result != 0) {
        q.services.Print(std::string("Graphics System Error: ") + g.grapherrormsg(result) + "\n");
        q.services.Exit(1);
    }
}

void LoadPicture(Quilton& q) {
    Services& s = q.ui.services;
    gfx::Graphics& g = q.ui.graphics;

    // The palette passes through the transfer buffer; registers past the end
    // of a short file are black.
    const std::span<uint8_t> buffer = s.TransferBuffer();
    std::fill(buffer.begin(), buffer.end(), uint8_t(0));
    s.ReadRaw("QUILTON.PAL", s.transfer(), uint16_t(buffer.size()));
    for (size_t i = 0; i < 256; ++i) {
        g.setrgbpalette(int(i), buffer[i * 3] & 63, buffer[i * 3 + 1] & 63, buffer[i * 3 + 2] & 63);
    }

    common::Palette registers{};
    s.ReadPalette(registers);
    engine::StartPaletteChoices(q.colour, registers);
    s.ReadRaw("QUILTON.SCR", s.ScreenAddress(), uint16_t(s.Screen().size()));
    s.LoadPalette(q.colour.ShownPalette);

    if (!q.ui.AllocateBarImage()) q.services.FatalError("not enough memory for the bar strip");
    q.ui.SaveStrip();

    q.ui.ResetMouse();
}

}  // namespace quilton
