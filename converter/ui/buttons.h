// Push buttons: the record a bar fills for each button, the table of 16 such
// records, and the drawing of a button in its raised or pressed look.
#pragma once

#include <array>
#include <cstdint>

namespace gfx {
class Graphics;
}

namespace quilton {

struct Button {
    int16_t x = 0;
    int16_t y = 0;
    int16_t state = 0;  // 0 raised, anything else pressed
    std::array<char, 20> label{};
    int16_t face = 0;
    int16_t hitLeft = 0;
    int16_t hitRight = 0;
    int16_t hitTop = 0;
    int16_t hitBottom = 0;
};

inline constexpr int kButtonCount = 16;
using ButtonTable = std::array<Button, kButtonCount>;

// Draws the button and fills every field of the record (the label is copied,
// at most 19 characters).
void DrawButton(gfx::Graphics& g, int16_t x, int16_t y, int16_t state, const char* label, int16_t face, Button& record);

}  // namespace quilton
