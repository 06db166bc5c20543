/*
 * Draws the stage bars over the top strip and turns clicks into tool calls. Each bar is drawn by
 * DrawPanel and answered by WaitForClick, which reads the button geometry that DrawButton stored
 * in ui.buttonTable. Buttons must therefore be drawn in the index order the callers switch on.
 * Scale and Filter loop over their own tools and return only on Next. Each change they make passes
 * through KeepChanges, which either commits the screen into BackupImage or copies the backup back.
 */
#include "converter/flow/stage_bars.h"

#include <algorithm>

#include "converter/engine/picture/filters.h"
#include "converter/tools/selection.h"
#include "converter/ui/colour_registers.h"
#include "platform/gfx/graphics.h"

namespace quilton {

namespace {

struct BarButton {
    int16_t x;
    const char* label;
};

// The panel every stage bar shares: a grey button field, a black title box
// left of the divider D, a white frame.
void DrawPanel(Quilton& q, int d, const char* title, int titleX, std::initializer_list<BarButton> buttons,
               std::initializer_list<int16_t> states = {}) {
    gfx::Graphics& g = q.ui.graphics;
    g.setfillstyle(gfx::SOLID_FILL, 7);
    g.bar(d, 0, 318, 25);
    g.setfillstyle(gfx::SOLID_FILL, 0);
    g.bar(0, 0, d, 25);
    g.setcolor(15);
    g.rectangle(0, 0, 318, 25);
    g.line(d, 0, d, 25);
    g.outtextxy(titleX, 9, title);
    size_t i = 0;
    for (const BarButton& b : buttons) {
        // A missing state counts as 0. ColorBar passes the Thresh and Mono applied flags here, so
        // those buttons are drawn with their state.
        const int16_t state = i < states.size() ? *(states.begin() + i) : 0;
        DrawButton(g, b.x, 3, state, b.label, 7, q.ui.buttonTable[i]);
        ++i;
    }
}

// The Scan bar's labels carry code page 437 shade and half-block characters.
const char kShadeLabel[] = {' ', 'Y', 'e', 's', ' ', char(177), ' ', ' ', '\0'};
const char kHalfBlockLabel[] = {' ', 'Y', 'e', 's', ' ', char(220), char(223), ' ', '\0'};

}  // namespace

int16_t ColorBar(Quilton& q) {
    Services& s = q.ui.services;
    // The registers are saved here and loaded back after the click, so whatever ShowBarGreys
    // changed does not stay in the palette.
    s.ReadPalette(q.SavedPalette);
    ShowBarGreys(s);
    DrawPanel(q, 50, "Color", 6, {{72, "Level"}, {128, "Thresh"}, {200, "Mono"}, {271, "Next"}},
              {0, q.colour.ThreshApplied, q.colour.MonoApplied, 0});
    const int16_t i = WaitForClick(q.ui, 4);
    s.LoadPalette(q.SavedPalette);
    return i;
}

int16_t ScaleBar(Quilton& q) {
    for (;;) {
        q.ui.graphics.setwritemode(gfx::COPY_PUT);
        DrawPanel(q, 50, "Scale", 6, {{72, "2x"}, {112, "3x"}, {152, "4x"}, {192, "Box"}, {271, "Next"}});
        const int16_t i = WaitForClick(q.ui, 5);
        q.ui.RestoreStrip();
        // Indices 0..2 map to zoom factors 2..4; for example, the 3x button (i 1) passes 3.
        if (i <= 2) {
            ZoomRescale(q.ui, int16_t(i + 2), q.SelectionCancelled, q.PictureChanged);
        } else if (i == 3) {
            BoxRescale(q.ui, q.SelectionCancelled, q.PictureChanged);
        }
        // Keep Changes is offered only when the tool reported a change. PictureChanged is cleared
        // every round so the same change is not offered again.
        if (i != 4 && q.PictureChanged != 0) KeepChanges(q);
        q.PictureChanged = 0;
        if (i == 4) return 4;
        q.ui.SaveStrip();
    }
}

int16_t FilterBar(Quilton& q) {
    for (;;) {
        DrawPanel(q, 54, "Filter", 4, {{58, "MEDIAN"}, {121, "BLEND"}, {176, "BRITE"}, {231, "4x4"}, {271, "Next"}});
        const int16_t i = WaitForClick(q.ui, 5);
        q.ui.RestoreStrip();
        const auto screen = q.services.Screen();
        switch (i) {
            case 0: engine::BlockFilter(screen, q.colour.WorkPalette, engine::kMostFrequentMode); break;
            case 1: engine::BlendFilter(screen, q.colour.WorkPalette, engine::kBlendToBaseColour); break;
            case 2: engine::BlockFilter(screen, q.colour.WorkPalette, engine::kBrightestMode); break;
            case 3:
                // A false result from Pixelate4x4 ends the program through FatalError.
                if (!engine::Pixelate4x4(screen)) q.services.FatalError(kNoRescaleCopy);
                break;
            default: break;
        }
        // Every choice but Next ends in Keep Changes, even when the filter changed nothing.
        if (i != 4) KeepChanges(q);
        q.ui.SaveStrip();
        if (i == 4) return 4;
    }
}

int16_t PaintBar(Quilton& q) {
    gfx::Graphics& g = q.ui.graphics;
    DrawPanel(q, 50, "Paint", 6, {{58, "Color"}, {114, "Fill"}, {162, "Box"}, {202, "Line"}, {271, "Next"}});
    // Draws a swatch right of the Line button in the current paint colour, framed black inside and
    // white outside.
    g.setfillstyle(gfx::SOLID_FILL, q.CurrentColour);
    g.bar(250, 6, 267, 19);
    g.setcolor(0);
    g.rectangle(250, 6, 267, 19);
    g.setcolor(15);
    g.rectangle(249, 5, 268, 20);
    return WaitForClick(q.ui, 5);
}

int16_t ScanBar(Quilton& q) {
    DrawPanel(q, 42, "Scan", 6, {{72, kShadeLabel}, {152, kHalfBlockLabel}, {271, "Quit"}});
    const int16_t i = WaitForClick(q.ui, 3);
    // Quit (2) leaves ShadeMode as it was, and RunQuilton ends the program on that value.
    if (i == 0) q.ShadeMode = 1;
    if (i == 1) q.ShadeMode = 0;
    return i;
}

void KeepChanges(Quilton& q) {
    gfx::Graphics& g = q.ui.graphics;
    // The strip is saved first because the Keep Changes bar is drawn over it.
    q.ui.SaveStrip();
    for (;;) {
        g.setfillstyle(gfx::SOLID_FILL, 7);
        g.setwritemode(gfx::COPY_PUT);
        g.bar(0, 0, 318, 25);
        g.setcolor(15);
        g.rectangle(0, 0, 318, 25);
        g.line(104, 0, 104, 25);
        g.outtextxy(4, 9, "Keep Changes");
        DrawButton(g, 118, 3, 0, " Yes ", 7, q.ui.buttonTable[0]);
        DrawButton(g, 178, 3, 0, " View ", 7, q.ui.buttonTable[1]);
        DrawButton(g, 246, 3, 0, " No  ", 7, q.ui.buttonTable[2]);

        const int16_t i = WaitForClick(q.ui, 3);
        if (i == 0) {
            // Yes: the strip is put back under the bar, then the screen is copied as the new
            // backup.
            q.ui.RestoreStrip();
            CommitPicture(q);
            return;
        }
        if (i == 2) {
            // No: the backup overwrites the whole screen, strip area included. SaveStrip then
            // stores the restored picture's strip for the next bar.
            RestorePicture(q);
            q.ui.SaveStrip();
            return;
        }
        // View: the whole changed picture until a mouse press; one waiting
        // keystroke is thrown away with it.
        q.ui.RestoreStrip();
        int16_t x = 0, y = 0;
        q.ui.WaitForPress(x, y);
        if (q.services.KeyWaiting()) q.services.ReadKey();
    }
}

void CommitPicture(Quilton& q) {
    q.ui.RestoreStrip();
    const auto screen = q.services.Screen();
    // BackupImage must already hold Screen().size() bytes, as sized in RunQuilton; std::copy does
    // not grow it.
    std::copy(screen.begin(), screen.end(), q.BackupImage.begin());
}

void RestorePicture(Quilton& q) {
    const auto screen = q.services.Screen();
    std::copy(q.BackupImage.begin(), q.BackupImage.end(), screen.begin());
}

}  // namespace quilton
