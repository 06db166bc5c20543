// The Scale bar's 2x, 3x and 4x: a frame of fixed size follows the pointer,
// whose range is narrowed so that the frame's area stays on the screen; a
// click stretches the framed area over the whole screen.
#include <cstdint>

#include "converter/engine/picture/rescale.h"
#include "converter/tools/selection.h"
#include "converter/ui/colour_registers.h"
#include "platform/gfx/graphics.h"

namespace quilton {

namespace {

constexpr int16_t kRightAlone = 2;
constexpr int16_t kFrameColour = 255;

// Moves the frame with the pointer until a button is pressed; the frame is
// off the screen again afterwards. Returns the button word of that press and
// leaves (x, y) at the position of the read that saw it.
int16_t MoveFrame(UiContext& ui, const engine::ZoomFrame& frame, int16_t& x, int16_t& y) {
    gfx::Graphics& g = ui.graphics;
    for (;;) {
        ui.ReadMouse(x, y);  // a button seen here is not looked at
        g.rectangle(x, y, x + frame.width, y + frame.height);
        const int16_t px = x, py = y;
        int16_t buttons = 0;
        do {
            buttons = ui.ReadMouse(x, y);
        } while (x == px && y == py && buttons == 0);
        g.rectangle(px, py, px + frame.width, py + frame.height);
        if (buttons != 0) return buttons;
    }
}

}  // namespace

void ZoomRescale(UiContext& ui, int16_t factor, int16_t& SelectionCancelled, int16_t& PictureChanged) {
    gfx::Graphics& g = ui.graphics;
    const engine::ZoomFrame frame = engine::ZoomFrameFor(factor);

    const KeptRegister kept255 = KeepRegister(ui.services, kFrameColour);
    MakeWhite(ui.services, kFrameColour);

    ui.services.MouseSetVerticalRange(0, frame.rangeY);
    ui.services.MouseSetHorizontalRange(0, frame.rangeX);
    ui.services.MouseSetPosition(0, 0);

    g.setcolor(kFrameColour);
    g.setwritemode(gfx::XOR_PUT);
    ui.HidePointer();  // the frame is the only mark while it moves
    ui.WaitForRelease();

    int16_t x = 0, y = 0;
    if (MoveFrame(ui, frame, x, y) == kRightAlone) SelectionCancelled = 1;

    GiveBack(ui.services, kept255);
    g.setwritemode(gfx::COPY_PUT);

    if (SelectionCancelled == 0) {
        if (!engine::ZoomPicture(ui.services.Screen(), factor, engine::Point{x, y}))
            ui.services.FatalError(kNoRescaleCopy);
        PictureChanged = 1;
    }

    // The reset gives the driver its default ranges back.
    ui.ResetMouse();
    SelectionCancelled = 0;
}

}  // namespace quilton
