// The Paint stage's colour picker: sixteen colour buttons over the whole
// strip, the current colour shown pressed; a click chooses the paint colour.
#include <cstdint>

#include "converter/tools/paint_tools.h"
#include "platform/gfx/graphics.h"

namespace quilton {

namespace {

constexpr int16_t kColours = 16;
constexpr int16_t kPerRow = 8;
constexpr int16_t kFirstX = 54;
constexpr int16_t kStepX = 34;
constexpr int16_t kUpperRowY = 3;
constexpr int16_t kLowerRowY = 26;
constexpr uint32_t kShowMilliseconds = 250;

constexpr int16_t ButtonX(int16_t colour) { return int16_t(kFirstX + kStepX * (colour % kPerRow)); }
constexpr int16_t ButtonY(int16_t colour) { return colour < kPerRow ? kUpperRowY : kLowerRowY; }

void DrawPanel(gfx::Graphics& g) {
    g.setwritemode(gfx::COPY_PUT);
    g.setfillstyle(gfx::SOLID_FILL, 7);
    g.bar(46, 0, 318, 49);
    g.setfillstyle(gfx::SOLID_FILL, 0);
    g.bar(0, 0, 46, 49);
    g.setcolor(15);
    g.rectangle(0, 0, 318, 49);
    g.outtextxy(6, 9, " Low");
    g.outtextxy(6, 31, "High");
    g.line(46, 0, 46, 49);
}

}  // namespace

int16_t PickColour(UiContext& ui, int16_t& CurrentColour) {
    gfx::Graphics& g = ui.graphics;
    DrawPanel(g);

    int16_t currentY = ButtonY(CurrentColour);
    for (int16_t i = 0; i < kColours; ++i) {
        Button& record = ui.buttonTable[size_t(i)];
        DrawButton(g, ButtonX(i), ButtonY(i), 0, " ", i, record);
        if (i == CurrentColour) {
            DrawButton(g, ButtonX(i), ButtonY(i), 1, " ", i, record);
            currentY = ButtonY(i);
        }
    }

    const int16_t chosen = WaitForClick(ui, kColours);

    // The old colour pops up before the picker goes away.
    DrawButton(g, ButtonX(CurrentColour), currentY, 0, " ", CurrentColour, ui.buttonTable[size_t(CurrentColour)]);
    ui.services.Wait(kShowMilliseconds);
    CurrentColour = chosen;
    ui.RestoreStrip();
    return chosen;
}

}  // namespace quilton
