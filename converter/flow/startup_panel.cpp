/*
 * Builds the start-up screen once as 80 by 25 character and attribute pairs and hands out the same
 * copy on every call. Put turns a 1-based column and row into a byte offset, and Text writes a
 * string through Put cell by cell. Build fills the screen with grey blanks, draws the frame and
 * writes the texts. Nothing checks bounds, so every position must stay within columns 1..80 and
 * rows 1..25.
 */
#include "converter/flow/startup_panel.h"

#include <cstring>

namespace quilton {

namespace {

constexpr uint8_t kText = 0x07;   // light grey on black: every text of the panel
constexpr uint8_t kFrame = 0x03;  // cyan frame
constexpr uint8_t kTitle = 0x0E;  // yellow name line

void Put(TextScreenImage& s, int column, int row, uint8_t ch, uint8_t attr) {
    // Two bytes per cell and 80 cells per row: column 34, row 16 gives (15 * 80 + 33) * 2 = 2466.
    const size_t at = size_t((row - 1) * 80 + (column - 1)) * 2;
    s[at] = ch;
    s[at + 1] = attr;
}

void Text(TextScreenImage& s, int column, int row, const char* text, uint8_t attr) {
    for (size_t i = 0; text[i] != '\0'; ++i) Put(s, column + int(i), row, uint8_t(text[i]), attr);
}

TextScreenImage Build() {
    TextScreenImage s{};
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) Put(s, column, row, ' ', kText);

    // Double-line frame around the screen, single line under the title block.
    for (int column = 2; column <= 79; ++column) {
        Put(s, column, 1, 205, kFrame);
        Put(s, column, 25, 205, kFrame);
        // Row 6 carries the single line under the title block.
        Put(s, column, 6, 196, kFrame);
    }
    for (int row = 2; row <= 24; ++row) {
        Put(s, 1, row, 186, kFrame);
        Put(s, 80, row, 186, kFrame);
    }
    // Written after the loops: the row 6 pieces at columns 1 and 80 overwrite the vertical frame
    // characters the loop above put there.
    Put(s, 1, 1, 201, kFrame);
    Put(s, 80, 1, 187, kFrame);
    Put(s, 1, 25, 200, kFrame);
    Put(s, 80, 25, 188, kFrame);
    Put(s, 1, 6, 199, kFrame);
    Put(s, 80, 6, 182, kFrame);

    Text(s, 37, 2, "QUILTON", kTitle);
    Text(s, 27, 3, "320x200x256 Graphics to ANSI", kText);
    // A strip of the block characters the conversion draws with.
    const uint8_t blocks[] = {219, 178, 177, 176, 32, 220, 223, 221, 222, 254, 22};
    // Attributes cycle through six values from 0x09, one per character: i 0 gets 0x09, i 5 gets
    // 0x0E, and i 6 wraps to 0x09 again.
    for (size_t i = 0; i < sizeof blocks; ++i) Put(s, 35 + int(i), 4, blocks[i], uint8_t(0x09 + i % 6));

    Text(s, 10, 8, "Picture files, read from this folder:", kText);
    Text(s, 12, 9, "QUILTON.SCR  320 x 200 pixels, one byte each", kText);
    Text(s, 12, 10, "QUILTON.PAL  256 colours, red, green, blue", kText);
    Text(s, 10, 12, "Output: QUIL.ANS, 25 lines of 79 characters", kText);

    Text(s, 10, 16, "Checking VGA Graphics :", kText);
    Text(s, 10, 17, "Checking Mouse Driver :", kText);
    Text(s, 10, 19, "Checking Quilton.scr  :", kText);
    Text(s, 10, 20, "Checking Quilton.pal  :", kText);
    Text(s, 33, 24, "Press Any Key:", kText);
    return s;
}

}  // namespace

const TextScreenImage& StartUpPanel() {
    // Built on the first call only; later calls return the same static image.
    static const TextScreenImage panel = Build();
    return panel;
}

}  // namespace quilton
