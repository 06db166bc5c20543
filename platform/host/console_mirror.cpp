// Console mirroring: a small escape-sequence tracker per stream, so that the
// bytes of a sequence are never mistaken for code page 437 glyphs.
#include "platform/host/console_mirror.h"

#include <cstdlib>
#include <string_view>

#include "common/cp437_utf8.h"

namespace host {

namespace {

constexpr uint8_t kEscape = 0x1B;

// Bytes a terminal acts on; all other low bytes are PC glyphs.
bool keptControl(uint8_t byte) {
    return byte == 0x00 || byte == 0x07 || byte == 0x08 || byte == 0x09 || byte == 0x0A || byte == 0x0D;
}

bool namesUtf8(std::string_view value) {
    std::string lowered;
    for (char c : value) {
        if (c != '-' && c != '_') lowered.push_back(char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return lowered.find("utf8") != std::string::npos;
}

}  // namespace

bool localeIsUtf8() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return namesUtf8(value);
    }
    return false;
}

ConsoleMirror::ConsoleMirror(bool utf8, std::FILE* out, std::FILE* err) : utf8_(utf8), out_(out), err_(err) {}

std::string ConsoleMirror::translate(int stream, std::span<const uint8_t> bytes) {
    if (!utf8_) return std::string(bytes.begin(), bytes.end());
    State& state = state_[stream == 2 ? 1 : 0];
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (uint8_t byte : bytes) {
        switch (state) {
        case State::Text:
            if (byte == kEscape) {
                state = State::Escape;
                out.push_back(char(byte));
            } else if ((byte >= 0x20 && byte < 0x7F) || keptControl(byte)) {
                out.push_back(char(byte));
            } else {
                common::appendUtf8(out, common::cp437ToUnicode(byte));
            }
            break;
        case State::Escape:
            out.push_back(char(byte));
            state = byte == '[' ? State::ControlSequence : State::Text;
            break;
        case State::ControlSequence:
            out.push_back(char(byte));
            if (byte >= 0x40 && byte <= 0x7E) state = State::Text;
            break;
        }
    }
    return out;
}

void ConsoleMirror::write(int stream, std::span<const uint8_t> bytes) {
    const std::string text = translate(stream, bytes);
    std::FILE* target = stream == 2 ? err_ : out_;
    std::fwrite(text.data(), 1, text.size(), target);
    std::fflush(target);
}

}  // namespace host
