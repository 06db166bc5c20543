// The console's ANSI parser on any bytes, split at any point, and the
// terminal mirror behind it: the parser hands out only glyphs, the five
// controls and bounded parameters; the mirror writes no escape sequence but
// the ones it makes itself (colours, moves, clears).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/host/console_mirror.h"
#include "platform/pc/dos/ansi_parser.h"

namespace {

class CheckingSink final : public pc::AnsiSink {
public:
    void glyph(uint8_t) override {}
    void control(uint8_t code) override {
        if (code != 0x07 && code != 0x08 && code != 0x09 && code != 0x0A && code != 0x0D) std::abort();
    }
    void sequence(uint8_t finalByte, std::span<const int> parameters, bool) override {
        if (finalByte < 0x40 || finalByte > 0x7E) std::abort();
        if (parameters.size() > pc::AnsiParser::kMaxParameters) std::abort();
        for (int value : parameters) {
            if (value < 0 || value > pc::AnsiParser::kMaxValue) std::abort();
        }
    }
};

// Every ESC the mirror writes opens ESC '[' digits/semicolons and one of the
// final bytes it makes.
void checkMirrorOutput(const std::string& out) {
    for (std::size_t at = out.find('\x1B'); at != std::string::npos; at = out.find('\x1B', at + 1)) {
        if (at + 1 >= out.size() || out[at + 1] != '[') std::abort();
        std::size_t end = at + 2;
        while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) ++end;
        if (end >= out.size() || std::string("mJKHABCDsu").find(out[end]) == std::string::npos) std::abort();
    }
    for (unsigned char c : out) {
        if (c < 0x20 && c != 0x07 && c != 0x08 && c != 0x09 && c != 0x0A && c != 0x0D && c != 0x1B) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses where the stream is split into two writes, and the locale.
    const std::size_t split = size > 1 ? std::size_t(data[0]) % size : 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    const std::size_t cut = split < bytes.size() ? split : bytes.size();

    pc::AnsiParser parser;
    CheckingSink sink;
    for (uint8_t byte : bytes) parser.feed(byte, sink);

    host::ConsoleMirror mirror((data[0] & 0x80) != 0);
    std::string out = mirror.translate(1, bytes.first(cut));
    out += mirror.translate(1, bytes.subspan(cut));
    out += mirror.closing(1);
    checkMirrorOutput(out);
    return 0;
}
