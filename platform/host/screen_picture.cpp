// Rendering display memory into RGB pixels.
#include "platform/host/screen_picture.h"

#include <array>

#include "common/font_cp437.h"
#include "platform/pc/bios/video.h"
#include "platform/pc/core/machine.h"

namespace host {

namespace {

// Indexed by an attribute's colour bits, as 0x00RRGGBB.
constexpr std::array<uint32_t, 16> kTextColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The cursor is the underline a colour text mode shows by default.
constexpr int kCursorFirstLine = 13;
constexpr int kCursorLastLine = 14;

// Converts the 256 colour registers once into a table, then maps every byte of graphics memory
// through it.
void renderGraphics(const pc::Machine& machine, RgbPicture& picture) {
    const auto& dac = pc::VideoCard::of(machine).dac();
    std::array<uint32_t, 256> colours{};
    for (int i = 0; i < 256; ++i) {
        // Each register holds three 6-bit components. dacTo8Bit turns 32 into 128 | 2 = 130 and 63
        // into 255.
        colours[i] = uint32_t(dacTo8Bit(dac[i * 3])) << 16 | uint32_t(dacTo8Bit(dac[i * 3 + 1])) << 8 |
                     uint32_t(dacTo8Bit(dac[i * 3 + 2]));
    }
    const auto screen = machine.memory().block(pc::FarPtr{pc::kGraphicsSegment, 0}.linear(), pc::kGraphicsBytes);
    picture.width = kGraphicsWidth;
    picture.height = kGraphicsHeight;
    picture.pixels.resize(screen.size());
    for (std::size_t i = 0; i < screen.size(); ++i) picture.pixels[i] = colours[screen[i]];
}

void renderCell(RgbPicture& picture, int column, int row, uint8_t character, uint8_t attribute, bool cursorHere) {
    // The low nibble is the foreground and bits 4..6 are the background. Bit 7 is ignored, so
    // attribute 0x9E draws colour 14 on colour 1.
    const uint32_t foreground = kTextColours[attribute & 0x0F];
    const uint32_t background = kTextColours[(attribute >> 4) & 0x07];
    const auto& glyph = common::kFont8x16[character];
    for (int line = 0; line < kCellHeight; ++line) {
        uint8_t bits = glyph[line];
        if (cursorHere && line >= kCursorFirstLine && line <= kCursorLastLine) bits = 0xFF;
        uint32_t* out = &picture.pixels[std::size_t(row * kCellHeight + line) * kTextWidth + column * kCellWidth];
        // 0x80 >> x reads the glyph's most significant bit as the leftmost pixel.
        for (int x = 0; x < kCellWidth; ++x) out[x] = (bits & (0x80 >> x)) ? foreground : background;
    }
}

void renderText(const pc::Machine& machine, RgbPicture& picture, bool cursorOn) {
    const auto screen = machine.memory().block(pc::FarPtr{pc::kTextSegment, 0}.linear(), pc::kTextBytes);
    picture.width = kTextWidth;
    picture.height = kTextHeight;
    // Every pixel is overwritten below, so the vector can be reused between calls without clearing
    // it.
    picture.pixels.resize(std::size_t(kTextWidth) * kTextHeight);
    const int cursorColumn = pc::VideoCard::of(machine).cursorColumn();
    const int cursorRow = pc::VideoCard::of(machine).cursorRow();
    for (int row = 0; row < kTextRows; ++row) {
        for (int column = 0; column < kTextColumns; ++column) {
            const std::size_t at = std::size_t(row * kTextColumns + column) * 2;
            renderCell(picture, column, row, screen[at], screen[at + 1],
                       cursorOn && column == cursorColumn && row == cursorRow);
        }
    }
}

}  // namespace

// The index is masked to its low four bits, so 17 gives colour 1.
uint32_t textColour(int index) { return kTextColours[std::size_t(index) & 0x0F]; }

// Returns nothing in graphics mode or when the cursor lies outside 80x25. Otherwise it returns an
// 8x2 rectangle at pixel line row*16+13, in the foreground colour of its cell.
std::optional<TextCursor> textCursor(const pc::Machine& machine) {
    const pc::VideoCard& video = pc::VideoCard::of(machine);
    const int column = video.cursorColumn();
    const int row = video.cursorRow();
    if (video.graphicsMode() || column < 0 || column >= kTextColumns || row < 0 || row >= kTextRows)
        return std::nullopt;
    const auto screen = machine.memory().block(pc::FarPtr{pc::kTextSegment, 0}.linear(), pc::kTextBytes);
    const uint8_t attribute = screen[std::size_t(row * kTextColumns + column) * 2 + 1];
    return TextCursor{column * kCellWidth, row * kCellHeight + kCursorFirstLine, kCellWidth,
                      kCursorLastLine - kCursorFirstLine + 1, kTextColours[attribute & 0x0F]};
}

// The video mode picks the renderer; cursorOn matters only for text.
void renderScreen(const pc::Machine& machine, RgbPicture& picture, bool cursorOn) {
    if (pc::VideoCard::of(machine).graphicsMode()) {
        renderGraphics(machine, picture);
    } else {
        renderText(machine, picture, cursorOn);
    }
}

}  // namespace host
