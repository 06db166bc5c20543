// Console mirroring: the console's parser splits the bytes, and a sink writes
// each glyph, control and understood sequence afresh for the terminal.
#include "platform/host/console_mirror.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "common/cp437_utf8.h"

namespace host {

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;

// Lowercases ASCII letters and drops '-' and '_' before looking for "utf8", so "en_US.UTF-8"
// becomes "enus.utf8" and matches.
bool namesUtf8(std::string_view value) {
    std::string lowered;
    for (char c : value) {
        if (c != '-' && c != '_') lowered.push_back(char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return lowered.find("utf8") != std::string::npos;
}

// A missing or zero parameter gives the fallback, so "ESC[0;5H" goes to row 1, the default for H,
// and not to row 0.
int parameterOr(std::span<const int> parameters, std::size_t index, int fallback) {
    return index < parameters.size() && parameters[index] != 0 ? parameters[index] : fallback;
}

// Renditions the console knows: reset, bold, blink, reverse, the eight
// foreground and background colours.
bool consoleRendition(int value) {
    return value == 0 || value == 1 || value == 5 || value == 7 || (value >= 30 && value <= 37) ||
           (value >= 40 && value <= 47);
}

// Receives the parser's callbacks and appends to a string the caller owns. The colour flag and the
// line-start flag are references into ConsoleMirror, so they last from one translate call to the
// next.
class TerminalWriter final : public pc::AnsiSink {
public:
    TerminalWriter(bool utf8, bool& coloured, bool& atLineStart, std::string& out)
        : utf8_(utf8), coloured_(coloured), atLineStart_(atLineStart), out_(out) {}

    void glyph(uint8_t code) override {
        atLineStart_ = false;
        if (code >= 0x20 && code < 0x7F) {
            out_.push_back(char(code));
        } else if (utf8_) {
            common::appendUtf8(out_, code == 0 ? U' ' : common::cp437ToUnicode(code));
        } else {
            // Control codes and the C1 range (0x9B is a terminal's CSI) are
            // never sent raw; other high bytes go as they are.
            out_.push_back(code < 0x20 || (code >= 0x7F && code < 0xA0) ? (code == 0 ? ' ' : '?') : char(code));
        }
    }

    // A carriage return alone leaves a line's text behind the cursor.
    void control(uint8_t code) override {
        if (code == '\n') atLineStart_ = true;
        if (code == '\b' || code == '\t') atLineStart_ = false;
        out_.push_back(char(code));
    }

    // Sequences with a private marker are dropped whole. Final bytes not handled below reach
    // default and write nothing.
    void sequence(uint8_t finalByte, std::span<const int> parameters, bool privateMarker) override {
        if (privateMarker) return;
        switch (finalByte) {
            case 'm': rendition(parameters); return;
            case 'J':
                // The console's clear also puts the cursor home.
                if (parameterOr(parameters, 0, 0) == 2) {
                    out_ += "\x1B[2J\x1B[H";
                    atLineStart_ = true;
                }
                return;
            case 'K':
                // Only erase to the end of the line (parameter 0 or none) is passed on. Other
                // erase-line forms write nothing.
                if (parameterOr(parameters, 0, 0) == 0) out_ += "\x1B[K";
                return;
            case 'H':
            case 'f':
                atLineStart_ = false;
                // The row is clamped to 1..25 and the column to 1..80, so "ESC[99;200H" goes out
                // as "ESC[25;80H".
                out_ += "\x1B[" + std::to_string(std::clamp(parameterOr(parameters, 0, 1), 1, kRows)) + ";" +
                        std::to_string(std::clamp(parameterOr(parameters, 1, 1), 1, kColumns)) + "H";
                return;
            case 'A':
            case 'B':
            case 'C':
            case 'D':
                atLineStart_ = false;
                // The count is clamped to 1..80 for all four directions, so "ESC[500A" is sent as
                // "ESC[80A".
                out_ +=
                    "\x1B[" + std::to_string(std::clamp(parameterOr(parameters, 0, 1), 1, kColumns)) + char(finalByte);
                return;
            case 's': out_ += "\x1B[s"; return;
            case 'u':
                atLineStart_ = false;
                out_ += "\x1B[u";
                return;
            default: return;
        }
    }

private:
    // An empty list is a reset. Values the console does not know are skipped. The colour flag
    // follows the last value kept, so "0;31" leaves it set and "31;0" clears it. If every value is
    // skipped, nothing is written and the flag keeps its old value.
    void rendition(std::span<const int> parameters) {
        std::string values;
        if (parameters.empty()) {
            values = "0";
            coloured_ = false;
        }
        for (int value : parameters) {
            if (!consoleRendition(value)) continue;
            if (!values.empty()) values += ';';
            values += std::to_string(value);
            coloured_ = value != 0;
        }
        if (!values.empty()) out_ += "\x1B[" + values + "m";
    }

    bool utf8_;
    bool& coloured_;
    bool& atLineStart_;
    std::string& out_;
};

}  // namespace

// The first variable that is set and not empty decides, even when it does not name UTF-8. Later
// variables are then not read.
bool localeIsUtf8() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return namesUtf8(value);
    }
    return false;
}

ConsoleMirror::ConsoleMirror(bool utf8, std::FILE* out, std::FILE* err) : utf8_(utf8), out_(out), err_(err) {}

std::string ConsoleMirror::translate(int stream, std::span<const uint8_t> bytes) {
    // Any stream number other than 2 counts as standard output.
    const int index = stream == 2 ? 2 : 1;
    StreamState& state = streams_[std::size_t(index - 1)];
    std::string out;
    // The extra half leaves room for glyphs that grow into several UTF-8 bytes.
    out.reserve(bytes.size() + bytes.size() / 2);
    // Each stream has its own parser and colour flag, but both share the line-start flag because
    // they reach the same terminal.
    TerminalWriter writer(utf8_, state.coloured, atLineStart_, out);
    for (uint8_t byte : bytes) state.parser.feed(byte, writer);
    // A write made only of dropped sequences does not count as the last stream to write.
    if (!out.empty()) lastStream_ = index;
    return out;
}

std::string ConsoleMirror::closing(int stream) {
    const int index = stream == 2 ? 2 : 1;
    StreamState& state = streams_[std::size_t(index - 1)];
    std::string out;
    if (state.coloured) out += "\x1B[0m";
    state.coloured = false;
    // Only the stream that wrote last adds the line end, and it sets the flag afterwards, so
    // finish emits at most one newline.
    if (lastStream_ == index && !atLineStart_) {
        out += "\n";
        atLineStart_ = true;
    }
    return out;
}

void ConsoleMirror::write(int stream, std::span<const uint8_t> bytes) {
    const std::string text = translate(stream, bytes);
    std::FILE* target = stream == 2 ? err_ : out_;
    std::fwrite(text.data(), 1, text.size(), target);
    // Flushing after every write keeps output and error in the order they were written.
    std::fflush(target);
}

// Standard output is closed first, then standard error.
void ConsoleMirror::finish() {
    for (int stream : {1, 2}) {
        const std::string text = closing(stream);
        std::FILE* target = stream == 2 ? err_ : out_;
        std::fwrite(text.data(), 1, text.size(), target);
        std::fflush(target);
    }
}

}  // namespace host
