// What every interactive part of the converter works with: the services (its
// one way to the machine), the graphics layer they offer, the button records
// of the bars and the saved strip under the bars.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "converter/ui/buttons.h"
#include "converter/ui/services.h"

namespace gfx {
class Graphics;
}

namespace quilton {

// The rectangle under the bars that the strip saves: (0, 0)-(318, 49).
inline constexpr int kStripRight = 318;
inline constexpr int kStripBottom = 49;

struct UiContext {
    explicit UiContext(Services& services);

    Services& services;
    gfx::Graphics& graphics;  // the services' graphics layer
    ButtonTable buttonTable{};
    // The picture's own pixels of the strip, in the graphics layer's image
    // layout. Empty until the picture has been loaded.
    std::vector<uint8_t> BarImage;

    // Allocates BarImage with the size the graphics layer asks for; false when
    // the memory is not there.
    bool AllocateBarImage();
    void RestoreStrip();  // BarImage back at (0, 0), copy mode
    void SaveStrip();     // the strip into BarImage

    // Reads the mouse until no button is down (always at least once).
    void WaitForRelease();
    // Reads the mouse until a button is down; returns that button word with
    // (x, y) the position of the same read.
    int16_t WaitForPress(int16_t& x, int16_t& y);
    // Mouse function 0: default ranges, centred, pointer hidden.
    void ResetMouse();
    void ShowPointer();
    void HidePointer();
    // One read of the mouse: button word and position in screen pixels.
    int16_t ReadMouse(int16_t& x, int16_t& y);
};

// Waits for a click on one of the first n buttons of the table and returns
// its index; the clicked button shows reversed for 250 ms.
int16_t WaitForClick(UiContext& ui, int16_t n);

}  // namespace quilton
