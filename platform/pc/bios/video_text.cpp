// The video BIOS's text output on the 80x25 screen at B800:0000: scrolling a
// window, reading and writing character/attribute pairs at the cursor, and the
// teletype with its control characters. In graphics mode the cursor still moves
// but nothing is drawn: the programs here draw text through the graphics layer.

#include <algorithm>

#include "platform/pc/bios/private/video_services.h"
#include "platform/pc/bios/video.h"
#include "platform/pc/core/machine.h"

namespace pc::video_services {

namespace {

constexpr int kTextColumns = 80;

uint32_t cellAddress(int column, int row) {
    return FarPtr{kTextSegment, uint16_t((row * kTextColumns + column) * 2)}.linear();
}

struct Window {
    int top, left, bottom, right;
};

Window windowFrom(const Registers& r) {
    return {r.ch(), r.cl(), std::min<int>(r.dh(), VideoCard::kRows - 1), std::min<int>(r.dl(), kTextColumns - 1)};
}

void clearRow(Memory& memory, const Window& w, int row, uint8_t attribute) {
    for (int column = w.left; column <= w.right; ++column) {
        memory.write8(cellAddress(column, row), 0x20);
        memory.write8(cellAddress(column, row) + 1, attribute);
    }
}

void copyRow(Memory& memory, const Window& w, int from, int to) {
    for (int column = w.left; column <= w.right; ++column) {
        memory.write16(cellAddress(column, to), memory.read16(cellAddress(column, from)));
    }
}

// Moves the window's rows by `lines` (positive: up); 0 or the whole height clears it.
void scroll(Memory& memory, const Window& w, int lines, bool up, uint8_t attribute) {
    if (w.top > w.bottom || w.left > w.right) return;
    const int height = w.bottom - w.top + 1;
    if (lines == 0 || lines > height) lines = height;
    for (int i = 0; i < height; ++i) {
        const int row = up ? w.top + i : w.bottom - i;
        const int source = up ? row + lines : row - lines;
        if (i < height - lines) {
            copyRow(memory, w, source, row);
        } else {
            clearRow(memory, w, row, attribute);
        }
    }
}

void writeRepeated(VideoCard& card, Machine& m, const Registers& r, bool withAttribute) {
    if (card.graphicsMode()) return;
    int cell = card.cursorRow() * kTextColumns + card.cursorColumn();
    const int end = std::min(cell + int(r.cx), kTextColumns * VideoCard::kRows);
    for (; cell < end; ++cell) {
        const uint32_t address = cellAddress(cell % kTextColumns, cell / kTextColumns);
        m.memory().write8(address, r.al());
        if (withAttribute) m.memory().write8(address + 1, r.bl());
    }
}

}  // namespace

void scrollUp(VideoCard& card, Machine& m, Registers& r) {
    if (!card.graphicsMode()) scroll(m.memory(), windowFrom(r), r.al(), true, r.bh());
}

void scrollDown(VideoCard& card, Machine& m, Registers& r) {
    if (!card.graphicsMode()) scroll(m.memory(), windowFrom(r), r.al(), false, r.bh());
}

void readCharacter(VideoCard& card, Machine& m, Registers& r) {
    if (card.graphicsMode()) {
        r.ax = 0;
        return;
    }
    r.ax = m.memory().read16(cellAddress(card.cursorColumn(), card.cursorRow()));
}

void writeCharacterAndAttribute(VideoCard& card, Machine& m, Registers& r) { writeRepeated(card, m, r, true); }

void writeCharacter(VideoCard& card, Machine& m, Registers& r) { writeRepeated(card, m, r, false); }

void teletype(VideoCard& card, Machine& m, Registers& r) {
    int column = card.cursorColumn();
    int row = card.cursorRow();
    const bool text = !card.graphicsMode();
    switch (r.al()) {
        case 0x07: return;  // the bell has no sound here
        case 0x08:
            if (column > 0) --column;
            break;
        case 0x0D: column = 0; break;
        case 0x0A: ++row; break;
        default:
            if (text) m.memory().write8(cellAddress(column, row), r.al());
            if (++column >= card.columns()) {
                column = 0;
                ++row;
            }
            break;
    }
    if (row >= VideoCard::kRows) {
        row = VideoCard::kRows - 1;
        if (text) {
            // The new line takes the attribute of the cell at the cursor, as the BIOS does.
            const uint8_t attribute = m.memory().read8(cellAddress(column, row) + 1);
            scroll(m.memory(), Window{0, 0, VideoCard::kRows - 1, kTextColumns - 1}, 1, true, attribute);
        }
    }
    card.setCursor(column, row);
}

}  // namespace pc::video_services
