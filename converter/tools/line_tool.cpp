// The Line tool: polylines of 3-pixel segments. Each segment follows the
// pointer as an exclusive-or preview until a left press commits it in the
// paint colour; any other press closes the polyline, and a press other than
// the left one with no polyline open ends the tool.
#include <cstdint>

#include "converter/engine/picture/paint_shapes.h"
#include "converter/tools/paint_tools.h"
#include "platform/gfx/graphics.h"

namespace quilton {

namespace {

constexpr int16_t kLeftAlone = 1;
constexpr int16_t kPreviewColour = 15;

struct Segment {
    int16_t ax = 0, ay = 0;  // anchor: where the segment starts
    int16_t ex = 0, ey = 0;  // end of the preview
    bool previewShown = false;
};

void RemovePreview(gfx::Graphics& g, Segment& s) {
    if (s.previewShown) g.line(s.ax, s.ay, s.ex, s.ey);
    s.previewShown = false;
}

// Reads the mouse, moving the preview with the pointer, until a button is
// down; returns that button word with (cx, cy) the position of its read.
int16_t FollowPointer(UiContext& ui, Segment& s, int16_t& cx, int16_t& cy) {
    gfx::Graphics& g = ui.graphics;
    for (;;) {
        const int16_t buttons = ui.ReadMouse(cx, cy);
        if (cx != s.ex || cy != s.ey) {
            RemovePreview(g, s);
            g.line(s.ax, s.ay, cx, cy);
            s.previewShown = true;
            s.ex = cx;
            s.ey = cy;
        }
        if (buttons != 0) return buttons;
    }
}

// One polyline from its anchor until a press other than the left button.
void DrawPolyline(UiContext& ui, int16_t CurrentColour, Segment& s) {
    gfx::Graphics& g = ui.graphics;
    ui.HidePointer();
    g.setcolor(kPreviewColour);
    g.setlinestyle(gfx::SOLID_LINE, 0, gfx::THICK_WIDTH);
    g.setwritemode(gfx::XOR_PUT);
    for (;;) {
        int16_t cx = 0, cy = 0;
        if (FollowPointer(ui, s, cx, cy) != kLeftAlone) break;
        RemovePreview(g, s);
        engine::PaintLine(ui.services.Screen(), engine::Point{s.ax, s.ay}, engine::Point{cx, cy},
                          uint8_t(CurrentColour));
        s.ax = cx;
        s.ay = cy;
        ui.WaitForRelease();
    }
    RemovePreview(g, s);
    g.setwritemode(gfx::COPY_PUT);
    g.setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
}

}  // namespace

void LineTool(UiContext& ui, int16_t CurrentColour) {
    gfx::Graphics& g = ui.graphics;
    ui.ResetMouse();
    for (;;) {
        ui.ShowPointer();
        ui.WaitForRelease();
        Segment s;
        if (ui.WaitForPress(s.ax, s.ay) != kLeftAlone) {
            ui.HidePointer();
            g.setwritemode(gfx::COPY_PUT);
            return;
        }
        ui.WaitForRelease();
        s.ex = s.ax;
        s.ey = s.ay;
        DrawPolyline(ui, CurrentColour, s);
    }
}

}  // namespace quilton
