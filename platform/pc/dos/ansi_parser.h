// The byte parser of the console's ANSI driver. It splits a byte stream into
// glyphs, the control characters the console acts on (BEL, BS, TAB, LF, CR)
// and escape sequences ESC '[' parameters final-byte. It keeps its state
// between calls, so a sequence split across two writes still works. Every
// other byte, control characters included, is a glyph to draw.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pc {

class AnsiSink {
public:
    virtual ~AnsiSink() = default;
    virtual void glyph(uint8_t code) = 0;
    virtual void control(uint8_t code) = 0;
    // A missing parameter reads as 0; `privateMarker` is set for ESC[? and ESC[=.
    virtual void sequence(uint8_t finalByte, std::span<const int> parameters, bool privateMarker) = 0;
};

class AnsiParser {
public:
    static constexpr size_t kMaxParameters = 16;
    static constexpr int kMaxValue = 9999;
    static constexpr uint8_t kEscape = 0x1B;

    void feed(uint8_t byte, AnsiSink& sink);
    void reset();

private:
    enum class State { Text, Escape, Parameters };

    void feedText(uint8_t byte, AnsiSink& sink);
    void feedParameter(uint8_t byte, AnsiSink& sink);

    State state_ = State::Text;
    std::array<int, kMaxParameters> parameters_{};
    size_t count_ = 0;
    bool privateMarker_ = false;
};

}  // namespace pc
