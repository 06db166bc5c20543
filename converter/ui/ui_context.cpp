/*
 * Ties the services to their graphics layer for the bars. BarImage holds the picture's pixels of
 * the strip, so the bars can be drawn over it and taken off again. The mouse helpers are mouse
 * functions 0 to 3 through Services::MouseCall, and WaitForClick polls them in busy loops until a
 * press lands inside a button's hit box.
 */
#include "converter/ui/ui_context.h"

#include <new>

#include "platform/gfx/graphics.h"

namespace quilton {

UiContext::UiContext(Services& s) : services(s), graphics(s.graphics()) {}

// Sized by the graphics layer for the strip rectangle and zero-filled; an allocation failure is
// reported as false instead of thrown.
bool UiContext::AllocateBarImage() {
    try {
        BarImage.assign(graphics.imagesize(0, 0, kStripRight, kStripBottom), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// With no BarImage, restore and save do nothing.
void UiContext::RestoreStrip() {
    if (!BarImage.empty()) graphics.putimage(0, 0, BarImage.data(), gfx::COPY_PUT);
}

void UiContext::SaveStrip() {
    if (!BarImage.empty()) graphics.getimage(0, 0, kStripRight, kStripBottom, BarImage.data());
}

int16_t UiContext::ReadMouse(int16_t& x, int16_t& y) {
    int16_t buttons = 0;
    services.MouseCall(3, &buttons, &x, &y);
    return buttons;
}

void UiContext::WaitForRelease() {
    int16_t x = 0, y = 0;
    while (ReadMouse(x, y) != 0) {}
}

int16_t UiContext::WaitForPress(int16_t& x, int16_t& y) {
    int16_t buttons = 0;
    do {
        buttons = ReadMouse(x, y);
    } while (buttons == 0);
    return buttons;
}

void UiContext::ResetMouse() {
    int16_t buttons = 0, x = 0, y = 0;  // scratch: the reset's status is not used
    services.MouseCall(0, &buttons, &x, &y);
}

void UiContext::ShowPointer() {
    int16_t b = 0, x = 0, y = 0;
    services.MouseCall(1, &b, &x, &y);
}

void UiContext::HidePointer() {
    int16_t b = 0, x = 0, y = 0;
    services.MouseCall(2, &b, &x, &y);
}

int16_t WaitForClick(UiContext& ui, int16_t n) {
    for (;;) {
        ui.ShowPointer();
        ui.WaitForRelease();
        int16_t mx = 0, my = 0;
        ui.WaitForPress(mx, my);
        ui.HidePointer();
        for (int16_t i = 0; i < n; ++i) {
            Button& b = ui.buttonTable[size_t(i)];
            // Strict comparisons: a press on a hit box's edge misses, and a press that hits no
            // button starts the wait over.
            if (b.hitLeft < mx && mx < b.hitRight && b.hitTop < my && my < b.hitBottom) {
                // Redrawn with the opposite state for the 250 ms flash; b.state itself is left
                // unchanged.
                DrawButton(ui.graphics, b.x, b.y, int16_t(1 - b.state), b.label.data(), b.face, b);
                ui.services.Wait(250);
                ui.WaitForRelease();
                return i;
            }
        }
    }
}

}  // namespace quilton
