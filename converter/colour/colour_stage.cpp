/*
 * Runs the Color stage on the live screen. Boost, Thresh and Mono let the engine change the
 * palette choices held in the shared ColourState, then load its ShownPalette so the change shows
 * at once. ReduceToBaseColours rewrites every screen pixel through a remap table into the 16 base
 * colours, with an exclusive-or progress line.
 */
#include "converter/colour/colour_stage.h"

#include "common/screen_file.h"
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
    engine::BeginLevel(colour);
    ShowBarGreys(s);
    DrawBoostBar(ui.graphics);

    while (s.KeyWaiting()) s.ReadKey();
    uint8_t key = s.ReadKey();
    s.LoadPalette(colour.ShownPalette);
    ui.RestoreStrip();

    for (;;) {
        // A key the engine does not take as a level key ends the loop; that key is consumed and 0
        // is returned.
        if (!engine::LevelKey(colour, key)) {
            s.LoadPalette(colour.ShownPalette);
            return 0;
        }
        s.LoadPalette(colour.ShownPalette);
        key = s.ReadKey();
    }
}

void ApplyThresh(UiContext& ui, ColourState& colour) {
    engine::ChooseThresh(colour);
    ui.services.LoadPalette(colour.ShownPalette);
}

void ApplyMono(UiContext& ui, ColourState& colour) {
    engine::ChooseMono(colour);
    ui.services.LoadPalette(colour.ShownPalette);
}

void ReduceToBaseColours(UiContext& ui, ColourState& colour) {
    Services& s = ui.services;
    gfx::Graphics& g = ui.graphics;

    // The remap table is taken from WorkPalette before SetReducedPalette is given it.
    engine::BuildRemapTable(colour.WorkPalette, colour.remap);
    s.LoadPalette(colour.WorkPalette);
    engine::SetReducedPalette(colour.WorkPalette);
    s.LoadPalette(colour.WorkPalette);

    // Register 255 is borrowed as white for the progress line and given back at the end. Drawing
    // the same line twice in XOR mode leaves the pixels as they were.
    const KeptRegister kept255 = KeepRegister(s, 255);
    MakeWhite(s, 255);
    g.setcolor(255);
    g.setwritemode(gfx::XOR_PUT);

    // Row by row, so that the exclusive-or line marks the row below the one
    // being rewritten and is removed again before that row's turn.
    auto screen = ui.services.Screen();
    for (int row = 0; row < common::kScreenHeight; ++row) {
        const int below = row + 1;
        const bool marked = below < common::kScreenHeight;
        if (marked) g.line(0, below, common::kScreenWidth - 1, below);
        engine::RemapPixels(screen.subspan(common::pixelOffset(0, row), common::kScreenWidth), colour.remap);
        if (marked) g.line(0, below, 319, below);
    }

    GiveBack(s, kept255);
    g.setwritemode(gfx::COPY_PUT);
}

}  // namespace quilton
