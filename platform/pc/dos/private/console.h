// The DOS console with an ANSI driver loaded: what programs write to handles
// 1 and 2 (and functions 02h/09h) appears on the 80x25 text screen at the
// BIOS cursor, in the driver's current attribute (SGR 0, 1, 5, 7, 30-37,
// 40-47), with ESC[2J, ESC[K, cursor moves and save/restore, CR, LF, BS, BEL
// and TAB acted on, every other byte drawn as its glyph, and the screen
// scrolled at the bottom. Every byte also goes, unchanged, to the host with
// its stream number. In graphics mode the text screen is left alone.
#pragma once

#include <cstdint>
#include <span>

#include "platform/pc/dos/ansi_parser.h"

namespace pc {

class Machine;

class Console final : private AnsiSink {
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;

    explicit Console(Machine& machine);

    // stream: 1 standard output, 2 standard error.
    void write(int stream, std::span<const uint8_t> bytes);
    void write(int stream, uint8_t byte) { write(stream, std::span<const uint8_t>(&byte, 1)); }

    // The attribute the driver draws with now.
    uint8_t attribute() const;
    void reset();

private:
    struct Rendition {
        uint8_t foreground = 7;  // PC colour numbers 0..7
        uint8_t background = 0;
        bool bold = false;
        bool blink = false;
        bool reverse = false;
    };

    void glyph(uint8_t code) override;
    void control(uint8_t code) override;
    void sequence(uint8_t finalByte, std::span<const int> parameters, bool privateMarker) override;

    void selectRendition(std::span<const int> parameters);
    void eraseDisplay(std::span<const int> parameters);
    void eraseLine(std::span<const int> parameters);
    void moveTo(std::span<const int> parameters);
    void moveBy(int columns, int rows);
    void saveCursor();
    void restoreCursor();

    bool textScreen() const;
    void putCell(int column, int row, uint8_t code, uint8_t attribute);
    void lineFeed();
    void scrollUp();

    Machine& machine_;
    AnsiParser parser_;
    Rendition rendition_;
    int savedColumn_ = 0;
    int savedRow_ = 0;
    // A character in the last column leaves the cursor there; the next
    // character starts the next line first. So a line of all 80 characters
    // and its line end take one line, and the bottom-right cell can be
    // written without scrolling the screen, as on terminals. Anything that
    // places the cursor, and any control character, ends the wait.
    bool wrapPending_ = false;
};

}  // namespace pc
