// The ANSI console: bytes written to the console handles appear on the text
// screen at the cursor in the driver's attribute, and reach the host unchanged.

#include "platform/pc/bios/video.h"
#include "tests/pc/support/dos_fixture.h"

namespace pc::testing {
namespace {

class Console : public DosTest {
protected:
    Console() { pc::VideoCard::of(machine).setMode(0x03); }
    // Writes through DOS handle 1, standard output, as a program would.
    void show(std::string_view bytes) { writeHandle(1, bytes); }
};

struct Cell {
    int column, row;
    char character;
    uint8_t attribute;
};

struct ScreenCase {
    const char* name;
    std::string bytes;
    std::vector<Cell> cells;
    int cursorColumn, cursorRow;
};

// Attributes follow the PC layout: blink 80h, background in bits 4 to 6, bright 08h, foreground in
// bits 0 to 2. ANSI colour numbers map onto PC ones, so 33;44 is PC colour 6 on 1, giving 16h, and
// 1;31 gives 08h | 04h = 0Ch. After the 80th column the cursor waits in column 79. The next
// printable character wraps, while a line end, a rendition change or a tab does not add a second
// line.
TEST_F(Console, SequencesAndControlsOnTheScreen) {
    // clang-format off
    const ScreenCase cases[] = {
        {"plain text", "AB", {{0, 0, 'A', 0x07}, {1, 0, 'B', 0x07}}, 2, 0},
        {"bright red", "\x1b[1;31mX", {{0, 0, 'X', 0x0C}}, 1, 0},
        {"yellow on blue", "\x1b[33;44mX", {{0, 0, 'X', 0x16}}, 1, 0},
        {"blink green", "\x1b[5;32mX", {{0, 0, 'X', 0x82}}, 1, 0},
        {"reverse", "\x1b[7mX", {{0, 0, 'X', 0x70}}, 1, 0},
        {"reset", "\x1b[1;31;42m\x1b[0mX", {{0, 0, 'X', 0x07}}, 1, 0},
        {"empty SGR resets", "\x1b[1;31m\x1b[mX", {{0, 0, 'X', 0x07}}, 1, 0},
        {"move to row;column", "\x1b[10;20HX", {{19, 9, 'X', 0x07}}, 20, 9},
        {"move with f", "\x1b[2;3fX", {{2, 1, 'X', 0x07}}, 3, 1},
        {"home", "AB\x1b[HX", {{0, 0, 'X', 0x07}, {1, 0, 'B', 0x07}}, 1, 0},
        {"left", "ABC\x1b[2DX", {{1, 0, 'X', 0x07}, {2, 0, 'C', 0x07}}, 2, 0},
        {"down right up", "\x1b[3B\x1b[4C\x1b[AX", {{4, 2, 'X', 0x07}}, 5, 2},
        {"moves stop at the edge", "\x1b[99A\x1b[99DX", {{0, 0, 'X', 0x07}}, 1, 0},
        {"save and restore", "\x1b[sAB\x1b[uX", {{0, 0, 'X', 0x07}, {1, 0, 'B', 0x07}}, 1, 0},
        {"erase to the line end", "ABCDE\x1b[3D\x1b[41m\x1b[K", {{1, 0, 'B', 0x07}, {2, 0, ' ', 0x47}, {79, 0, ' ', 0x47}}, 2, 0},
        {"carriage return", "AB\rX", {{0, 0, 'X', 0x07}, {1, 0, 'B', 0x07}}, 1, 0},
        {"line feed keeps the column", "A\nB", {{0, 0, 'A', 0x07}, {1, 1, 'B', 0x07}}, 2, 1},
        {"backspace", "AB\bX", {{1, 0, 'X', 0x07}}, 2, 0},
        {"tab", "A\tB", {{8, 0, 'B', 0x07}}, 9, 0},
        {"bell draws nothing", "A\aB", {{1, 0, 'B', 0x07}}, 2, 0},
        {"other controls are glyphs", "\x16\x01\x1a", {{0, 0, 0x16, 0x07}, {1, 0, 0x01, 0x07}, {2, 0, 0x1A, 0x07}}, 3, 0},
        {"a lone escape is shown", "\x1bZ", {{0, 0, 0x1B, 0x07}, {1, 0, 'Z', 0x07}}, 2, 0},
        {"unknown sequences vanish", "\x1b[?7h\x1b[6nX", {{0, 0, 'X', 0x07}}, 1, 0},
        {"clear screen homes", "\x1b[44mAB\x1b[2J", {{0, 0, ' ', 0x17}, {79, 24, ' ', 0x17}}, 0, 0},
        {"wrap at column 80", std::string(80, '-') + "X", {{79, 0, '-', 0x07}, {0, 1, 'X', 0x07}}, 1, 1},
        {"the 80th character waits in its column", std::string(80, '-'), {{79, 0, '-', 0x07}, {0, 1, ' ', 0x07}}, 79, 0},
        {"80 characters and a line end take one line", std::string(80, '-') + "\r\nX", {{0, 1, 'X', 0x07}, {0, 2, ' ', 0x07}}, 1, 1},
        {"a rendition change keeps the wait", std::string(80, '-') + "\x1b[31mX", {{0, 1, 'X', 0x04}}, 1, 1},
        {"a move ends the wait", std::string(80, '-') + "\x1b[1;80HX", {{79, 0, 'X', 0x07}, {0, 1, ' ', 0x07}}, 79, 0},
        {"a tab in the last column stays there", std::string(80, '-') + "\tX", {{0, 1, 'X', 0x07}}, 1, 1},
    };
    // clang-format on
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting the mode again and resetting the rendition means each case starts from the
        // mode's fresh screen in attribute 07h.
        pc::VideoCard::of(machine).setMode(0x03);
        show("\x1b[0m");
        show(c.bytes);
        for (const Cell& cell : c.cells) {
            EXPECT_EQ(cellCharacter(cell.column, cell.row), uint8_t(cell.character)) << cell.column << "," << cell.row;
            EXPECT_EQ(cellAttribute(cell.column, cell.row), cell.attribute) << cell.column << "," << cell.row;
        }
        EXPECT_EQ(pc::VideoCard::of(machine).cursorColumn(), c.cursorColumn);
        EXPECT_EQ(pc::VideoCard::of(machine).cursorRow(), c.cursorRow);
    }
}

// The parser's state survives between writes, so 32;41 split three ways still gives green on red:
// 4 << 4 | 2 = 42h.
TEST_F(Console, ASequenceSplitAcrossWritesStillWorks) {
    show("\x1b[3");
    show("2;4");
    show("1mX");
    EXPECT_EQ(cellAttribute(0, 0), 0x42);
}

// Row 25 is the last row, 1-based. The CR LF after "bottom" scrolls the screen up one line, so
// "bottom" moves to row 23, "top" is gone, and the cursor stays on row 24.
TEST_F(Console, TheBottomLineScrollsUp) {
    show("top");
    show("\x1b[25;1Hbottom\r\n");
    EXPECT_EQ(screenRow(0, 3), "   ");  // "top" went off the screen
    EXPECT_EQ(screenRow(23, 6), "bottom");
    EXPECT_EQ(pc::VideoCard::of(machine).cursorRow(), 24);
}

// A whole screen of 80-column rows, the bottom-right cell too, shows without
// scrolling, as a terminal shows it.
TEST_F(Console, AFullScreenOfEightyColumnRowsStaysInPlace) {
    std::string screen;
    for (int row = 0; row < 25; ++row) screen += std::string(80, char('A' + row));
    // After the 2000th character the wrap only waits, so nothing scrolls and row 0 still holds the
    // 'A' row.
    show(screen);
    EXPECT_EQ(screenRow(0, 80), std::string(80, 'A'));
    EXPECT_EQ(screenRow(24, 80), std::string(80, 'Y'));
}

// The host sees the raw bytes: the escape sequence, and 16h from writeCharacter. writeString
// starts one past the first '$' and stops at the next one, so only "ok" goes out.
TEST_F(Console, TheHostGetsEveryByteWithItsStream) {
    show("\x1b[1mout\r\n");
    writeHandle(2, "err\r\n");
    int21::writeCharacter(machine, 0x16);
    int21::writeString(machine, text("$ok$") + 1);
    EXPECT_EQ(host.output(1), "\x1b[1mout\r\n\x16ok");
    EXPECT_EQ(host.output(2), "err\r\n");
}

// In mode 13h the console leaves the text segment untouched. It still passes every byte, the clear
// sequence included, to the host.
TEST_F(Console, GraphicsModeLeavesTheTextMemoryAlone) {
    show("keep");
    pc::VideoCard::of(machine).setMode(0x13);
    const uint8_t before = machine.memory().read8(FarPtr{kTextSegment, 0});
    show("\x1b[2JX\r\n");
    EXPECT_EQ(machine.memory().read8(FarPtr{kTextSegment, 0}), before);
    EXPECT_EQ(host.output(1), "keep\x1b[2JX\r\n");
}

}  // namespace
}  // namespace pc::testing
