#include "platform/pc/dos/ansi_parser.h"

#include <algorithm>

namespace pc {

namespace {

bool isConsoleControl(uint8_t byte) {
    return byte == 0x07 || byte == 0x08 || byte == 0x09 || byte == 0x0A || byte == 0x0D;
}

}  // namespace

void AnsiParser::reset() {
    state_ = State::Text;
    count_ = 0;
    privateMarker_ = false;
}

void AnsiParser::feed(uint8_t byte, AnsiSink& sink) {
    switch (state_) {
        case State::Text: feedText(byte, sink); return;
        case State::Escape:
            if (byte == '[') {
                state_ = State::Parameters;
                parameters_.fill(0);
                count_ = 0;
                privateMarker_ = false;
                return;
            }
            // A lone ESC is shown as what it is, and the byte after it as itself.
            state_ = State::Text;
            sink.glyph(kEscape);
            feedText(byte, sink);
            return;
        case State::Parameters: feedParameter(byte, sink); return;
    }
}

void AnsiParser::feedText(uint8_t byte, AnsiSink& sink) {
    if (byte == kEscape) {
        state_ = State::Escape;
    } else if (isConsoleControl(byte)) {
        sink.control(byte);
    } else {
        sink.glyph(byte);
    }
}

void AnsiParser::feedParameter(uint8_t byte, AnsiSink& sink) {
    if (byte >= '0' && byte <= '9') {
        if (count_ == 0) count_ = 1;
        int& value = parameters_[count_ - 1];
        value = std::min(value * 10 + (byte - '0'), kMaxValue);
        return;
    }
    if (byte == ';') {
        if (count_ == 0) count_ = 1;  // ";5" has an empty first parameter
        if (count_ < kMaxParameters) ++count_;
        return;
    }
    if ((byte == '?' || byte == '=') && count_ == 0) {
        privateMarker_ = true;
        return;
    }
    if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::Text;
        sink.sequence(byte, std::span<const int>(parameters_.data(), count_), privateMarker_);
        return;
    }
    if (byte >= 0x20 && byte <= 0x2F) return;  // intermediate bytes: the sequence goes on
    // Anything else breaks the sequence off; the byte counts as text again.
    state_ = State::Text;
    feedText(byte, sink);
}

}  // namespace pc
