// The ANSI stream writer: transition prefixes between display states and the
// colour codes, composed into the shortest sequence the rendition needs.
#include "converter/engine/output/ansi_writer.h"

#include <array>
#include <string>
#include <string_view>

namespace quilton::engine {

namespace {

constexpr std::string_view kReset = "\x1b[0m";

// Prefix text by kind: 0 keeps the state, 1/3/4 reset first, 2/5/6 only turn on.
constexpr std::array<std::string_view, 7> kPrefixes = {
    "", "\x1b[0", "\x1b[1", "\x1b[0;1", "\x1b[0;5", "\x1b[5", "\x1b[1;5",
};

// Prefix kind by last display state (row) and new display state (column).
constexpr int16_t kTransitionTable[4][4] = {
    {0, 2, 5, 6},
    {1, 0, 4, 5},
    {1, 3, 0, 2},
    {1, 3, 4, 0},
};

// By PC colour number (bit 0 blue, bit 1 green, bit 2 red).
constexpr std::array<std::string_view, 8> kForegroundCodes = {"30", "34", "32", "36", "31", "35", "33", "37"};
constexpr std::array<std::string_view, 8> kBackgroundCodes = {"40", "44", "42", "46", "41", "45", "43", "47"};

enum class PrefixClass { Keep, Reset, TurnOn };

PrefixClass ClassOf(int16_t kind) {
    if (kind == 0) return PrefixClass::Keep;
    if (kind == 1 || kind == 3 || kind == 4) return PrefixClass::Reset;
    return PrefixClass::TurnOn;
}

constexpr int kForegroundChanged = 1;
constexpr int kBackgroundChanged = 2;

// A reset returns the colours to their defaults, so it always carries both.
std::string ComposeSequence(int16_t kind, int change, std::string_view fg, std::string_view bg) {
    const std::string_view prefix = kPrefixes[kind];
    std::string sequence;
    switch (ClassOf(kind)) {
        case PrefixClass::Reset: sequence.append(prefix).append(";").append(fg).append(";").append(bg); break;
        case PrefixClass::TurnOn:
            sequence.append(prefix);
            if (change & kForegroundChanged) sequence.append(";").append(fg);
            if (change & kBackgroundChanged) sequence.append(";").append(bg);
            break;
        case PrefixClass::Keep:
            sequence.append("\x1b[");
            if (change == (kForegroundChanged | kBackgroundChanged)) {
                sequence.append(fg).append(";").append(bg);
            } else if (change & kForegroundChanged) {
                sequence.append(fg);
            } else {
                sequence.append(bg);
            }
            break;
    }
    sequence.append("m");
    return sequence;
}

}  // namespace

void EndRow(WriterState& state, TextSink& out, std::string_view lineEnd) {
    ++state.rowCount;
    if (state.rowCount == state.textRows) {
        out.write(kReset);
        return;
    }
    state.columnCount = 0;
    out.write(lineEnd);
}

void WriteCell(uint8_t ch, uint8_t attr, WriterState& state, TextSink& out) {
    // The 80th cell of a row is taken up by the line end.
    if (state.columnCount == kLineLength) {
        EndRow(state, out, "\n");
        return;
    }
    WriteGlyph(ch, attr, state, out);
}

void WriteGlyph(uint8_t ch, uint8_t attr, WriterState& state, TextSink& out) {
    if (attr != state.lastAttribute) {
        const uint8_t nbg = uint8_t((attr & 0x70) >> 4);
        const uint8_t nfg = uint8_t(attr & 7);
        state.newState = int16_t(((attr & 0x80) ? 2 : 0) + ((attr & 0x08) ? 1 : 0));
        state.lastAttribute = attr;

        const int16_t kind = kTransitionTable[state.lastState][state.newState];
        const int change = (state.lastBackground != nbg ? kBackgroundChanged : 0) |
                           (state.lastForeground != nfg ? kForegroundChanged : 0);
        state.lastBackground = nbg;
        state.lastForeground = nfg;

        out.write(ComposeSequence(kind, change, kForegroundCodes[nfg], kBackgroundCodes[nbg]));
        state.lastState = state.newState;
    }
    const char byte = char(ch);
    out.write(std::string_view(&byte, 1));
    ++state.columnCount;
}

}  // namespace quilton::engine
