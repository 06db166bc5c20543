#include "converter/engine/output/unicode_text.h"

#include "common/cp437_utf8.h"

namespace quilton::engine {

namespace {

constexpr char kEscape = '\x1b';

// A control sequence ends with its first byte from '@' to '~' after "ESC [".
bool endsSequence(char byte) { return byte >= '@' && byte <= '~'; }

}  // namespace

std::string unicodeText(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        if (byte == kEscape && i + 1 < text.size() && text[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < text.size() && !endsSequence(text[end])) ++end;
            out.append(text.substr(i, end + 1 - i));
            i = end;
        } else if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // The LF follows on its own.
        } else if (byte == '\n') {
            out.push_back('\n');
        } else {
            common::appendUtf8(out, common::cp437ToUnicode(uint8_t(byte)));
        }
    }
    return out;
}

}  // namespace quilton::engine
