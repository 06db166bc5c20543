/*
 * Draws a bevelled push button sized to its label and fills the caller's Button record, including
 * the hit box used to test clicks later. Each label character takes 8 pixels (w), so the button
 * spans w + 12 by 20 pixels; state 0 draws it raised and any other value pressed.
 */
#include "converter/ui/buttons.h"

#include <cstring>

#include "platform/gfx/graphics.h"

namespace quilton {

namespace {

struct ButtonColours {
    int outer, inner, topLeft, bottomRight, corners, text;
};

// Raised: white (15) upper-left edges, dark grey (8) lower-right edges, and black outlines,
// corners and text.
constexpr ButtonColours kRaised{0, 0, 15, 8, 0, 0};
// Pressed: dark upper-left, light grey lower-right, and a white inner outline and text.
constexpr ButtonColours kPressed{0, 15, 8, 7, 0, 15};

}  // namespace

void DrawButton(gfx::Graphics& g, int16_t x, int16_t y, int16_t state, const char* label, int16_t face,
                Button& record) {
    // Copy first: the label may be the record's own.
    std::array<char, 20> text{};
    std::strncpy(text.data(), label, text.size() - 1);
    const int w = 8 * int(std::strlen(text.data()));

    record.x = x;
    record.y = y;
    record.state = state;
    record.label = text;
    record.face = face;
    // With a 5-letter label at (10, 20), w is 40 and the hit box runs from (14, 24) to (58, 36).
    record.hitLeft = int16_t(x + 4);
    record.hitTop = int16_t(y + 4);
    record.hitRight = int16_t(x + w + 8);
    record.hitBottom = int16_t(y + 16);

    const ButtonColours& c = state == 0 ? kRaised : kPressed;
    g.setwritemode(gfx::COPY_PUT);

    g.setcolor(c.outer);
    g.rectangle(x, y, x + w + 11, y + 19);
    g.setcolor(c.inner);
    g.rectangle(x + 3, y + 3, x + w + 8, y + 16);
    g.setfillstyle(gfx::SOLID_FILL, face);
    g.bar(x + 4, y + 4, x + w + 7, y + 15);

    g.setcolor(c.topLeft);
    g.line(x + 2, y + 1, x + w + 9, y + 1);
    g.line(x + 3, y + 2, x + w + 8, y + 2);
    g.line(x + 1, y + 2, x + 1, y + 17);
    g.line(x + 2, y + 2, x + 2, y + 16);

    g.setcolor(c.bottomRight);
    g.line(x + 3, y + 17, x + w + 10, y + 17);
    g.line(x + 2, y + 18, x + w + 10, y + 18);
    g.line(x + w + 9, y + 3, x + w + 9, y + 16);
    g.line(x + w + 10, y + 2, x + w + 10, y + 17);

    g.setcolor(c.corners);
    g.line(x, y, x + 3, y + 3);
    g.line(x + w + 8, y + 3, x + w + 11, y);
    g.line(x, y + 19, x + 3, y + 16);
    g.line(x + w + 8, y + 16, x + w + 11, y + 19);

    g.setcolor(c.text);
    g.outtextxy(x + 6, y + 6, text.data());
}

}  // namespace quilton
