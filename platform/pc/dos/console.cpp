/*
 * Draws what programs write to the console: write hands the raw bytes to the host and then feeds
 * them to the ANSI parser, which calls back glyph, control and sequence here. Glyphs go into the
 * text-mode screen memory at the video card's cursor, with an attribute built from the current
 * rendition; in a graphics mode nothing is drawn or moved. Writing the last column does not wrap
 * at once: wrapPending_ delays the line feed until the next glyph, so a full-width line followed
 * by CR LF breaks only once. Rendition, saved cursor and parser state persist across writes until
 * reset.
 */
#include "platform/pc/dos/private/console.h"

#include <algorithm>
#include <array>

#include "platform/pc/bios/video.h"
#include "platform/pc/core/machine.h"

namespace pc {

namespace {

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white)
// to the PC's colour numbers.
constexpr std::array<uint8_t, 8> kPcColour = {0, 4, 2, 6, 1, 5, 3, 7};

// A 0 counts as missing, so ESC[0A moves one row just as ESC[A does.
int parameter(std::span<const int> parameters, size_t index, int fallback) {
    if (index >= parameters.size() || parameters[index] == 0) return fallback;
    return parameters[index];
}

// Two bytes per cell, character then attribute, at offset (row * kColumns + column) * 2 in the
// text segment.
uint32_t cellAddress(int column, int row) {
    return FarPtr{kTextSegment, uint16_t((row * Console::kColumns + column) * 2)}.linear();
}

using SequenceAction = void (*)(Console&, std::span<const int>);

}  // namespace

Console::Console(Machine& machine) : machine_(machine) {}

void Console::reset() {
    parser_.reset();
    rendition_ = Rendition{};
    savedColumn_ = savedRow_ = 0;
    wrapPending_ = false;
}

// Foreground 7 and background 1 with bold give 0x07 | 0x08 | 0x10 = 0x1F; reverse swaps the two
// colours before bold and blink bits are added.
uint8_t Console::attribute() const {
    const uint8_t foreground = rendition_.reverse ? rendition_.background : rendition_.foreground;
    const uint8_t background = rendition_.reverse ? rendition_.foreground : rendition_.background;
    return uint8_t(foreground | (rendition_.bold ? 0x08 : 0) | (background << 4) | (rendition_.blink ? 0x80 : 0));
}

// The host gets the bytes unparsed, escape sequences included, before the screen is drawn.
void Console::write(int stream, std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    machine_.host().consoleOutput(stream, bytes);
    for (uint8_t byte : bytes) parser_.feed(byte, *this);
}

bool Console::textScreen() const { return !VideoCard::of(machine_).graphicsMode(); }

void Console::putCell(int column, int row, uint8_t code, uint8_t attribute) {
    machine_.memory().write8(cellAddress(column, row), code);
    machine_.memory().write8(cellAddress(column, row) + 1, attribute);
}

// Every row moves up by one row's bytes and the freed bottom row is blanked with the current
// attribute.
void Console::scrollUp() {
    Memory& memory = machine_.memory();
    auto screen = memory.block(FarPtr{kTextSegment, 0}.linear(), kTextBytes);
    const size_t rowBytes = kColumns * 2;
    std::copy(screen.begin() + rowBytes, screen.end(), screen.begin());
    for (int column = 0; column < kColumns; ++column) putCell(column, kRows - 1, ' ', attribute());
}

// The column is kept; only a line feed on the last row scrolls.
void Console::lineFeed() {
    VideoCard& video = VideoCard::of(machine_);
    if (video.cursorRow() + 1 >= kRows) {
        scrollUp();
        video.setCursor(video.cursorColumn(), kRows - 1);
    } else {
        video.setCursor(video.cursorColumn(), video.cursorRow() + 1);
    }
}

void Console::glyph(uint8_t code) {
    if (!textScreen()) return;
    VideoCard& video = VideoCard::of(machine_);
    // The wait holds only while the cursor is where the last character left it.
    if (wrapPending_ && video.cursorColumn() == kColumns - 1) {
        video.setCursor(0, video.cursorRow());
        lineFeed();
    }
    wrapPending_ = false;
    const int column = video.cursorColumn();
    putCell(column, video.cursorRow(), code, attribute());
    // At the last column the cell is written but the cursor stays, and the next glyph moves to
    // column 0 of the next row, scrolling from the bottom row.
    if (column + 1 < kColumns) {
        video.setCursor(column + 1, video.cursorRow());
    } else {
        wrapPending_ = true;
    }
}

// Every control character cancels a pending wrap, so CR LF after a full line moves down just once.
void Console::control(uint8_t code) {
    if (!textScreen()) return;
    wrapPending_ = false;
    VideoCard& video = VideoCard::of(machine_);
    switch (code) {
        case 0x0D: video.setCursor(0, video.cursorRow()); break;
        case 0x0A: lineFeed(); break;
        case 0x08:
            if (video.cursorColumn() > 0) video.setCursor(video.cursorColumn() - 1, video.cursorRow());
            break;
        case 0x09:  // to the next multiple of 8, in spaces as the console expands it
            do {
                glyph(' ');
            } while (!wrapPending_ && video.cursorColumn() % 8 != 0);
            break;
        default: break;  // the bell only reaches the host
    }
}

// Final bytes missing from the table are ignored.
void Console::sequence(uint8_t finalByte, std::span<const int> parameters, bool privateMarker) {
    if (privateMarker) return;  // mode settings: nothing to do on this screen
    // A rendition change or a saved position leaves the cursor where it is; anything else places it.
    if (finalByte != 'm' && finalByte != 's') wrapPending_ = false;
    struct Entry {
        uint8_t finalByte;
        SequenceAction action;
    };
    static constexpr Entry kActions[] = {
        {'m', [](Console& c, std::span<const int> p) { c.selectRendition(p); }},
        {'J', [](Console& c, std::span<const int> p) { c.eraseDisplay(p); }},
        {'K', [](Console& c, std::span<const int> p) { c.eraseLine(p); }},
        {'H', [](Console& c, std::span<const int> p) { c.moveTo(p); }},
        {'f', [](Console& c, std::span<const int> p) { c.moveTo(p); }},
        {'A', [](Console& c, std::span<const int> p) { c.moveBy(0, -parameter(p, 0, 1)); }},
        {'B', [](Console& c, std::span<const int> p) { c.moveBy(0, parameter(p, 0, 1)); }},
        {'C', [](Console& c, std::span<const int> p) { c.moveBy(parameter(p, 0, 1), 0); }},
        {'D', [](Console& c, std::span<const int> p) { c.moveBy(-parameter(p, 0, 1), 0); }},
        {'s', [](Console& c, std::span<const int>) { c.saveCursor(); }},
        {'u', [](Console& c, std::span<const int>) { c.restoreCursor(); }},
    };
    for (const Entry& entry : kActions) {
        if (entry.finalByte == finalByte) {
            entry.action(*this, parameters);
            return;
        }
    }
}

// Values apply in order, so ESC[1;31m gives bold with colour 4, and a 0 in the middle drops what
// came before; values without a branch are ignored.
void Console::selectRendition(std::span<const int> parameters) {
    if (parameters.empty()) {
        rendition_ = Rendition{};
        return;
    }
    for (int value : parameters) {
        if (value == 0) {
            rendition_ = Rendition{};
        } else if (value == 1) {
            rendition_.bold = true;
        } else if (value == 5) {
            rendition_.blink = true;
        } else if (value == 7) {
            rendition_.reverse = true;
        } else if (value >= 30 && value <= 37) {
            rendition_.foreground = kPcColour[size_t(value - 30)];
        } else if (value >= 40 && value <= 47) {
            rendition_.background = kPcColour[size_t(value - 40)];
        }
    }
}

// Only parameter 2 is handled: the whole screen is blanked with the current attribute and the
// cursor goes home.
void Console::eraseDisplay(std::span<const int> parameters) {
    if (parameter(parameters, 0, 0) != 2 || !textScreen()) return;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) putCell(column, row, ' ', attribute());
    }
    VideoCard::of(machine_).setCursor(0, 0);
}

// Only parameter 0 is handled: from the cursor to the end of its row, with the cursor left in
// place.
void Console::eraseLine(std::span<const int> parameters) {
    if (parameter(parameters, 0, 0) != 0 || !textScreen()) return;
    const VideoCard& video = VideoCard::of(machine_);
    for (int column = video.cursorColumn(); column < kColumns; ++column) {
        putCell(column, video.cursorRow(), ' ', attribute());
    }
}

// Parameters are one-based row;column, clamped to the screen: ESC[5;10H puts the cursor at row 4,
// column 9 counted from zero, and ESC[H at 0, 0.
void Console::moveTo(std::span<const int> parameters) {
    if (!textScreen()) return;
    const int row = std::clamp(parameter(parameters, 0, 1), 1, kRows) - 1;
    const int column = std::clamp(parameter(parameters, 1, 1), 1, kColumns) - 1;
    VideoCard::of(machine_).setCursor(column, row);
}

// Moves stop at the screen's edges instead of wrapping.
void Console::moveBy(int columns, int rows) {
    if (!textScreen()) return;
    VideoCard& video = VideoCard::of(machine_);
    video.setCursor(std::clamp(video.cursorColumn() + columns, 0, kColumns - 1),
                    std::clamp(video.cursorRow() + rows, 0, kRows - 1));
}

// Saves even in a graphics mode, while restoreCursor only moves the cursor on a text screen.
void Console::saveCursor() {
    savedColumn_ = VideoCard::of(machine_).cursorColumn();
    savedRow_ = VideoCard::of(machine_).cursorRow();
}

void Console::restoreCursor() {
    if (textScreen()) VideoCard::of(machine_).setCursor(savedColumn_, savedRow_);
}

}  // namespace pc
