#include "converter/flow/picture_loading.h"

#include <string>

#include "converter/colour/palette_choices.h"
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
        q.io.Print(std::string("Graphics System Error: ") + g.grapherrormsg(result) + "\n");
        q.io.Exit(1);
    }
}

void LoadPicture(Quilton& q) {
    Services& s = q.ui.services;
    gfx::Graphics& g = q.ui.graphics;

    // The palette passes through the transfer buffer; registers past the end
    // of a short file are black.
    const pc::FarPtr buffer = s.transfer();
    pc::Memory& memory = q.ui.machine.memory();
    for (uint32_t i = 0; i < 768; ++i) memory.write8(buffer.linear() + i, 0);
    q.io.ReadRaw("QUILTON.PAL", buffer, 768);
    for (int i = 0; i < 256; ++i) {
        const uint32_t at = buffer.linear() + uint32_t(i) * 3;
        g.setrgbpalette(i, memory.read8(at) & 63, memory.read8(at + 1) & 63, memory.read8(at + 2) & 63);
    }

    common::Palette registers{};
    s.ReadPalette(registers);
    StartPaletteChoices(q.colour, registers);
    q.io.ReadRaw("QUILTON.SCR", pc::FarPtr{pc::kGraphicsSegment, 0}, uint16_t(pc::kGraphicsBytes));
    s.LoadPalette(q.colour.ShownPalette);

    if (!q.ui.AllocateBarImage()) q.ui.FatalError("not enough memory for the bar strip");
    q.ui.SaveStrip();

    q.ui.ResetMouse();
}

}  // namespace quilton
