// The picture the virtual PC's display shows, as 32-bit 0x00RRGGBB pixels:
// mode 13h (320x200) through the colour registers, or the 80x25 text screen
// (640x400) drawn with the 8x16 code page 437 font and the 16 text colours.
// The window and the script's snapshots both use it; neither draws the pointer.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace pc {
class Machine;
}

namespace host {

inline constexpr int kGraphicsWidth = 320;
inline constexpr int kGraphicsHeight = 200;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
inline constexpr int kTextWidth = kTextColumns * kCellWidth;
inline constexpr int kTextHeight = kTextRows * kCellHeight;

// A position in a screen picture, in its pixels.
struct PicturePoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // row by row, 0x00RRGGBB
};

// A 6-bit colour register component as 8 bits (63 becomes 255).
constexpr uint8_t dacTo8Bit(uint8_t value) { return uint8_t((value << 2) | (value >> 4)); }

// The 16 text-mode colours as 0x00RRGGBB.
uint32_t textColour(int index);

// The text cursor: the underline a colour text mode shows by default, in the
// colour of its cell's text, as a rectangle of the text picture.
struct TextCursor {
    int x = 0, y = 0, width = 0, height = 0;
    uint32_t colour = 0;
};

// Where the cursor is, or nothing in graphics mode or off the screen.
std::optional<TextCursor> textCursor(const pc::Machine& machine);

// Renders what the display shows now. The text cursor is drawn only when
// `cursorOn` (a window blinks it; snapshots leave it out).
void renderScreen(const pc::Machine& machine, RgbPicture& picture, bool cursorOn = false);

}  // namespace host
