// The rubber-band selection, the Box rescale built on two selections, and the
// rescale of the display memory with its one failure (no working copy).
#include "converter/tools/selection.h"

#include <algorithm>

#include "converter/engine/picture/rescale.h"
#include "converter/ui/colour_registers.h"
#include "platform/gfx/graphics.h"

namespace quilton {

namespace {

constexpr int16_t kLeftAlone = 1;
constexpr int16_t kRightAlone = 2;
// The outline colour: exclusive-or with 255 turns every pixel into another
// value, and a second drawing gives each one back.
constexpr int16_t kOutlineColour = 255;
constexpr int16_t kWhite = 15;

// Steps 3: waits for the first corner. False when the user cancels.
bool WaitForAnchor(UiContext& ui, int16_t& ax, int16_t& ay) {
    for (;;) {
        int16_t x = 0, y = 0;
        const int16_t buttons = ui.ReadMouse(x, y);
        if (buttons == kRightAlone) return false;
        if (buttons == kLeftAlone) {
            ax = x;
            ay = y;
            return true;
        }
    }
}

// Follows the pointer with the outline until a left (taken) or right
// (cancelled) press; the outline is off the screen again afterwards.
bool DragOutline(UiContext& ui, int16_t ax, int16_t ay, int16_t& cx, int16_t& cy) {
    gfx::Graphics& g = ui.graphics;
    g.setwritemode(gfx::XOR_PUT);
    cx = ax;
    cy = ay;
    ui.HidePointer();
    g.rectangle(ax, ay, cx, cy);
    ui.ShowPointer();
    bool taken = false;
    for (;;) {
        int16_t x = 0, y = 0;
        const int16_t buttons = ui.ReadMouse(x, y);
        if (x != cx || y != cy) {
            ui.HidePointer();
            g.rectangle(ax, ay, cx, cy);
            cx = x;
            cy = y;
            g.rectangle(ax, ay, cx, cy);
            ui.ShowPointer();
        }
        if (buttons == kRightAlone) break;
        if (buttons == kLeftAlone) {
            taken = true;
            break;
        }
    }
    ui.HidePointer();
    g.rectangle(ax, ay, cx, cy);
    return taken;
}

}  // namespace

void SelectRegion(UiContext& ui, engine::CornerRect& region, int16_t& SelectionCancelled) {
    gfx::Graphics& g = ui.graphics;
    const KeptRegister kept255 = KeepRegister(ui.services, kOutlineColour);
    const KeptRegister kept15 = KeepRegister(ui.services, kWhite);
    MakeWhite(ui.services, kOutlineColour);
    MakeWhite(ui.services, kWhite);
    g.setcolor(kOutlineColour);

    ui.ShowPointer();
    ui.WaitForRelease();

    int16_t ax = 0, ay = 0;
    if (!WaitForAnchor(ui, ax, ay)) {
        SelectionCancelled = 1;
        ui.HidePointer();
    } else {
        ui.WaitForRelease();
        int16_t cx = 0, cy = 0;
        if (!DragOutline(ui, ax, ay, cx, cy)) SelectionCancelled = 1;
        // Written after a cancel too: the caller looks at the flag.
        region = engine::CornerRect{std::min(ax, cx), std::min(ay, cy), std::max(ax, cx), std::max(ay, cy)};
    }

    g.setwritemode(gfx::COPY_PUT);
    GiveBack(ui.services, kept15);
    GiveBack(ui.services, kept255);
}

void BoxRescale(UiContext& ui, int16_t& SelectionCancelled, int16_t& PictureChanged) {
    gfx::Graphics& g = ui.graphics;
    engine::CornerRect source;
    SelectRegion(ui, source, SelectionCancelled);
    if (SelectionCancelled == 1) {
        g.setwritemode(gfx::COPY_PUT);
        SelectionCancelled = 0;
        return;
    }

    // The source stays marked while the destination is chosen.
    g.setwritemode(gfx::XOR_PUT);
    g.setcolor(kOutlineColour);
    g.rectangle(source.left, source.top, source.right, source.bottom);

    engine::CornerRect destination;
    SelectRegion(ui, destination, SelectionCancelled);

    // Exclusive-or mode stays in force: the Scale bar and Keep Changes set
    // copy mode before they draw.
    g.setwritemode(gfx::XOR_PUT);
    g.setcolor(kOutlineColour);
    g.rectangle(source.left, source.top, source.right, source.bottom);

    // Two source corners in one column or one row give no scale factor; that
    // is taken as a cancel, so no confirmation is asked.
    const bool sourceHasArea = source.right != source.left && source.bottom != source.top;
    if (SelectionCancelled == 0 && sourceHasArea) {
        RescaleScreen(ui, source, destination);
        PictureChanged = 1;
    }
    SelectionCancelled = 0;
}

void RescaleScreen(UiContext& ui, const engine::CornerRect& source, const engine::CornerRect& destination) {
    if (!engine::RescaleRegion(ui.services.Screen(), source, destination)) {
        ui.services.FatalError(kNoRescaleCopy);
    }
}

}  // namespace quilton
