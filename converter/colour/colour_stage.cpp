#include "converter/colour/colour_stage.h"

#include "converter/ui/colour_registers.h"
#include "platform/gfx/graphics.h"

namespace quilton {

namespace {

void DrawBoostBar(gfx::Graphics& g) {
    g.setfillstyle(gfx::SOLID_FILL, 7);
    g.bar(0, 0, 318, 25);
    g.setfillstyle(gfx::SOLID_FILL, 0);
    g.bar(0, 0, 84, 25);
    g.setcolor(15);
    g.rectangle(0, 0, 318, 25);
    g.line(84, 0, 84, 25);
    g.outtextxy(12, 9, "Boost +-");
    g.setcolor(0);
    g.outtextxy(88, 9, "  Aa   Rr   Gg   Bb");
}

}  // namespace

int16_t Boost(UiContext& ui, ColourState& colour) {
    Services& s = ui.services;
    BeginLevel(colour);
    ShowBarGreys(s);
    DrawBoostBar(ui.graphics);

    while (s.KeyWaiting()) s.ReadKey();
    uint8_t key = s.ReadKey();
    s.LoadPalette(colour.ShownPalette);
    ui.RestoreStrip();

    for (;;) {
        if (!LevelKey(colour, key)) {
            s.LoadPalette(colour.ShownPalette);
            return 0;
        }
        s.LoadPalette(colour.ShownPalette);
        key = s.ReadKey();
    }
}

void ApplyThresh(UiContext& ui, ColourState& colour) {
    ChooseThresh(colour);
    ui.services.LoadPalette(colour.ShownPalette);
}

void ApplyMono(UiContext& ui, ColourState& colour) {
    ChooseMono(colour);
    ui.services.LoadPalette(colour.ShownPalette);
}

void ReduceToBaseColours(UiContext& ui, ColourState& colour) {
    Services& s = ui.services;
    gfx::Graphics& g = ui.graphics;

    BuildRemapTable(colour.WorkPalette, colour.remap);
    s.LoadPalette(colour.WorkPalette);
    SetReducedPalette(colour.WorkPalette);
    s.LoadPalette(colour.WorkPalette);

    const KeptRegister kept255 = KeepRegister(s, 255);
    MakeWhite(s, 255);
    g.setcolor(255);
    g.setwritemode(gfx::XOR_PUT);

    // Row by row, so that the exclusive-or line marks the row below the one
    // being rewritten and is removed again before that row's turn.
    auto screen = ui.services.Screen();
    for (int row = 0; row < 200; ++row) {
        const int below = row + 1;
        const bool marked = below < 200;
        if (marked) g.line(0, below, 319, below);
        RemapPixels(screen.subspan(size_t(row) * 320, 320), colour.remap);
        if (marked) g.line(0, below, 319, below);
    }

    GiveBack(s, kept255);
    g.setwritemode(gfx::COPY_PUT);
}

}  // namespace quilton
