// The ANSI stream: exact bytes for rendition changes, line ends, the
// dropped 80th cell, the closing reset and every display-state transition.
#include <gtest/gtest.h>

#include <string>

#include "converter/engine/output/ansi_writer.h"

namespace quilton::engine {
namespace {

const std::string kEsc = "\x1b";

struct Cell {
    uint8_t ch;
    uint8_t attr;
    std::string bytes;
};

// Writes one cell and returns what it added to the stream.
std::string WriteOne(uint8_t ch, uint8_t attr, WriterState& state, MemoryTextSink& sink) {
    const std::size_t before = sink.contents().size();
    WriteCell(ch, attr, state, sink);
    return sink.contents().substr(before);
}

TEST(WriteCell, ARunOfCellsGivesTheseExactBytes) {
    const Cell run[] = {
        {32, 0x07, "\x20"},
        {219, 0x0C, "\x1b\x5b\x31\x3b\x33\x31\x6d\xdb"},
        {220, 0x1E, "\x1b\x5b\x33\x33\x3b\x34\x34\x6d\xdc"},
        {32, 0x07, "\x1b\x5b\x30\x3b\x33\x37\x3b\x34\x30\x6d\x20"},
        {219, 0x09, "\x1b\x5b\x31\x3b\x33\x34\x6d\xdb"},
        {219, 0x01, "\x1b\x5b\x30\x3b\x33\x34\x3b\x34\x30\x6d\xdb"},
        {219, 0x01, "\xdb"},
        {177, 0x4F, "\x1b\x5b\x31\x3b\x33\x37\x3b\x34\x31\x6d\xb1"},
        {219, 0x04, "\x1b\x5b\x30\x3b\x33\x31\x3b\x34\x30\x6d\xdb"},
        {219, 0x0C, "\x1b\x5b\x31\x6d\xdb"},
    };
    WriterState state;
    MemoryTextSink sink;
    int index = 0;
    for (const Cell& cell : run) {
        EXPECT_EQ(WriteOne(cell.ch, cell.attr, state, sink), cell.bytes) << "cell " << index;
        ++index;
    }
}

TEST(WriteCell, ColourOnlyAndStateOnlyChanges) {
    const Cell run[] = {
        {65, 0x17, kEsc + "[44mA"},                                  // background alone
        {66, 0x12, kEsc + "[32mB"},                                  // foreground alone
        {67, 0x65, kEsc + "[35;43mC"},                               // both
        {68, 0x01, kEsc + "[34;40mD"},   {69, 0x09, kEsc + "[1mE"},  // normal to bright, colours unchanged
        {70, 0x01, kEsc + "[0;34;40mF"},                             // bright to normal: reset and both colours
    };
    WriterState state;
    MemoryTextSink sink;
    for (const Cell& cell : run) {
        EXPECT_EQ(WriteOne(cell.ch, cell.attr, state, sink), cell.bytes) << cell.ch;
    }
}

// Display state s as an attribute in blue on black: bit 3 intensity, bit 7 blink.
uint8_t BlueInState(int s) { return uint8_t(0x01 | ((s & 1) ? 0x08 : 0) | ((s & 2) ? 0x80 : 0)); }

TEST(WriteCell, EveryDisplayStateTransition) {
    // From state `from` (in blue) to state `to` in green: the prefix of the
    // transition, then the colours that the prefix's kind requires.
    const std::string expected[4][4] = {
        {"[32m", "[1;32m", "[5;32m", "[1;5;32m"},
        {"[0;32;40m", "[32m", "[0;5;32;40m", "[5;32m"},
        {"[0;32;40m", "[0;1;32;40m", "[32m", "[1;32m"},
        {"[0;32;40m", "[0;1;32;40m", "[0;5;32;40m", "[32m"},
    };
    for (int from = 0; from < 4; ++from) {
        for (int to = 0; to < 4; ++to) {
            WriterState state;
            MemoryTextSink sink;
            WriteCell('x', BlueInState(from), state, sink);
            EXPECT_EQ(state.lastState, from);
            const uint8_t green = uint8_t((BlueInState(to) & ~0x07) | 0x02);
            EXPECT_EQ(WriteOne('y', green, state, sink), kEsc + expected[from][to] + "y")
                << "from " << from << " to " << to;
            EXPECT_EQ(state.lastState, to);
        }
    }
}

TEST(WriteCell, BlinkOnWithoutColourChange) {
    WriterState state;
    MemoryTextSink sink;
    EXPECT_EQ(WriteOne('a', 0x87, state, sink), kEsc + "[5ma");
    EXPECT_EQ(WriteOne('b', 0x8F, state, sink), kEsc + "[1mb");  // blink to bright and blink
    EXPECT_EQ(WriteOne('c', 0x0F, state, sink), kEsc + "[0;1;37;40mc");
}

TEST(WriteCell, TheEightiethCellBecomesTheLineEndAndIsDropped) {
    WriterState state;
    MemoryTextSink sink;
    for (int i = 0; i < 79; ++i) WriteCell('a', 0x07, state, sink);
    EXPECT_EQ(WriteOne('Z', 0x4E, state, sink), "\r\n");
    EXPECT_EQ(state.columnCount, 0);
    EXPECT_EQ(state.rowCount, 1);
    EXPECT_EQ(state.lastAttribute, 0x07);  // the dropped cell left the rendition alone
    EXPECT_EQ(WriteOne('b', 0x07, state, sink), "b");
}

TEST(WriteCell, TwentyFiveRowsEndWithAResetInsteadOfALineEnd) {
    WriterState state;
    MemoryTextSink sink;
    for (int i = 0; i < 2000; ++i) WriteCell(32, 0x07, state, sink);

    std::string expected;
    for (int row = 0; row < 24; ++row) expected += std::string(79, ' ') + "\r\n";
    expected += std::string(79, ' ') + kEsc + "[0m";
    EXPECT_EQ(sink.contents(), expected);
    EXPECT_EQ(state.rowCount, 25);
    EXPECT_EQ(state.columnCount, 79);
}

TEST(MemoryTextSink, StoresLineEndsAsCarriageReturnLineFeed) {
    MemoryTextSink sink;
    sink.write("a\nb");
    sink.write("\n");
    EXPECT_EQ(sink.contents(), "a\r\nb\r\n");
}

}  // namespace
}  // namespace quilton::engine
