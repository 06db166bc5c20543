// Glyph and attribute selection: when only the background is bright, the
// colours are exchanged and the complementary glyph drawn instead.
#include "converter/engine/cells/glyph_choice.h"

#include <array>
#include <utility>

namespace quilton::engine {

namespace {

constexpr uint8_t kSpace = 32;
constexpr uint8_t kMediumShade = 177;
constexpr uint8_t kFullBlock = 219;
constexpr uint8_t kLowerHalf = 220;
constexpr uint8_t kLeftHalf = 221;
constexpr uint8_t kRightHalf = 222;
constexpr uint8_t kUpperHalf = 223;
constexpr uint8_t kKeepCharacter = 0;  // marks "keep the template's own glyph"

// The glyph after the exchange of colours, by template number:
// with shading on, and with shading off.
struct ExchangedGlyph {
    uint8_t shaded;
    uint8_t plain;
};

constexpr std::array<ExchangedGlyph, TemplateCount> kExchanged = {{
    {kLowerHalf, kLowerHalf},      // 0 upper half
    {kUpperHalf, kUpperHalf},      // 1 lower half
    {kLeftHalf, kLeftHalf},        // 2 right half
    {kRightHalf, kRightHalf},      // 3 left half
    {kFullBlock, kKeepCharacter},  // 4 small square
    {kFullBlock, kKeepCharacter},  // 5 small square at the left
    {kUpperHalf, kKeepCharacter},  // 6 bar
    {kUpperHalf, kKeepCharacter},  // 7 bar
    {kLowerHalf, kLowerHalf},      // 8 upper three rows
    {kUpperHalf, kUpperHalf},      // 9 lower three rows
    {kUpperHalf, kKeepCharacter},  // 10 bar
}};

uint8_t ExchangedCharacter(int16_t t, uint8_t current, int16_t shadeMode) {
    if (t < 0 || t >= TemplateCount) {
        return current;
    }
    const uint8_t replacement = shadeMode != 0 ? kExchanged[t].shaded : kExchanged[t].plain;
    return replacement == kKeepCharacter ? current : replacement;
}

}  // namespace

Glyph SelectGlyph(int16_t t, const CellTemplate& chosen, int16_t shadeMode) {
    uint8_t ch = chosen.character;
    uint8_t fg = uint8_t(chosen.firstColour);
    uint8_t bg = uint8_t(chosen.secondColour);

    if (bg > 7 && fg > 7 && shadeMode != 0) {
        ch = kMediumShade;
    }
    if (fg < 8 && bg > 7) {
        std::swap(fg, bg);
        ch = ExchangedCharacter(t, ch, shadeMode);
    }
    if (fg == bg) {
        ch = kFullBlock;
        bg = 0;
    }
    if (fg == 0 && bg == 0) {
        ch = kSpace;
        fg = 7;
    }
    const uint8_t attribute = uint8_t(uint8_t(bg * 16 + fg) & 0x7F);
    return Glyph{ch, attribute};
}

}  // namespace quilton::engine
