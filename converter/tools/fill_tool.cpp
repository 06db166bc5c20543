// The Fill tool's mouse loop: each left click floods the area of the clicked
// pixel's colour with the paint colour, the right button ends the tool.
#include <cstdint>

#include "converter/engine/picture/span_fill.h"
#include "converter/tools/paint_tools.h"
#include "platform/gfx/graphics.h"

namespace quilton {

namespace {

constexpr int16_t kLeftAlone = 1;
constexpr int16_t kRightAlone = 2;
// The middle of the screen in driver units (pixel 160, 100).
constexpr int16_t kMiddleX = 320;
constexpr int16_t kMiddleY = 100;

}  // namespace

int16_t FillTool(UiContext& ui, int16_t CurrentColour, FillState& fill) {
    gfx::Graphics& g = ui.graphics;
    g.setwritemode(gfx::COPY_PUT);
    ui.ShowPointer();
    ui.services.MouseSetPosition(kMiddleX, kMiddleY);
    fill.FillColour = CurrentColour;
    ui.RestoreStrip();
    ui.WaitForRelease();

    int16_t buttons = 0;
    do {
        ui.ShowPointer();
        int16_t x = 0, y = 0;
        buttons = ui.WaitForPress(x, y);
        ui.HidePointer();
        if (buttons == kLeftAlone) {
            fill.FillTarget = int16_t(g.getpixel(x, y));
            if (fill.FillTarget != fill.FillColour)
                engine::SpanFill(ui.services.Screen(), x, y, fill.FillColour, fill.FillTarget);
        }
        ui.WaitForRelease();
    } while (buttons != kRightAlone);

    ui.SaveStrip();
    // Keys pressed while filling would otherwise reach the next keyboard read.
    while (ui.services.KeyWaiting()) ui.services.ReadKey();
    return 0;
}

}  // namespace quilton
