// The US keyboard translation table of the BIOS: for each make code the word
// it gives alone, with Shift, with Ctrl and with Alt. Caps Lock swaps the
// plain and shifted letters; Num Lock swaps the keypad's cursor keys for digits.

#include "platform/pc/bios/private/keyboard_translate.h"

#include <array>

#include "platform/pc/bios/bios_data.h"

namespace pc {

namespace {

// Letter keys follow Caps Lock. Keypad keys follow Num Lock, except when E0-prefixed. Other keys
// follow only Shift.
enum class KeyKind : uint8_t { Other, Letter, Keypad };

// A word of 0 in any slot means that combination gives no key. Table entries never assigned stay
// all 0.
struct KeyWords {
    uint16_t normal = 0, shifted = 0, ctrl = 0, alt = 0;
    KeyKind kind = KeyKind::Other;
};

// Derives the four words from the lowercase letter. 'a' at 1Eh gives 1E61h alone and 1E41h with
// Shift (61h - 20h). With Ctrl it gives 1E01h (61h - 60h), and with Alt 1E00h.
constexpr KeyWords letter(uint8_t scanCode, char lower) {
    const auto s = uint16_t(scanCode << 8);
    const auto c = uint8_t(lower);
    return {uint16_t(s | c), uint16_t(s | (c - 0x20)), uint16_t(s | (c - 0x60)), s, KeyKind::Letter};
}

constexpr KeyWords key(uint16_t normal, uint16_t shifted, uint16_t ctrl, uint16_t alt) {
    return {normal, shifted, ctrl, alt, KeyKind::Other};
}

// Keypad keys have an Alt word of 0, so Alt with any of them stores nothing.
constexpr KeyWords keypad(uint16_t normal, uint16_t shifted, uint16_t ctrl) {
    return {normal, shifted, ctrl, 0, KeyKind::Keypad};
}

// Built at compile time. The size, 59h, covers make codes 00h..58h, and 58h is the highest
// assigned.
constexpr std::array<KeyWords, 0x59> buildTable() {
    std::array<KeyWords, 0x59> t{};
    t[0x01] = key(0x011B, 0x011B, 0x011B, 0x0100);
    t[0x02] = key(0x0231, 0x0221, 0, 0x7800);
    t[0x03] = key(0x0332, 0x0340, 0x0300, 0x7900);
    t[0x04] = key(0x0433, 0x0423, 0, 0x7A00);
    t[0x05] = key(0x0534, 0x0524, 0, 0x7B00);
    t[0x06] = key(0x0635, 0x0625, 0, 0x7C00);
    t[0x07] = key(0x0736, 0x075E, 0x071E, 0x7D00);
    t[0x08] = key(0x0837, 0x0826, 0, 0x7E00);
    t[0x09] = key(0x0938, 0x092A, 0, 0x7F00);
    t[0x0A] = key(0x0A39, 0x0A28, 0, 0x8000);
    t[0x0B] = key(0x0B30, 0x0B29, 0, 0x8100);
    t[0x0C] = key(0x0C2D, 0x0C5F, 0x0C1F, 0x8200);
    t[0x0D] = key(0x0D3D, 0x0D2B, 0, 0x8300);
    t[0x0E] = key(0x0E08, 0x0E08, 0x0E7F, 0x0E00);
    t[0x0F] = key(0x0F09, 0x0F00, 0x9400, 0xA500);
    const char* top = "qwertyuiop";
    for (int i = 0; i < 10; ++i) t[0x10 + i] = letter(uint8_t(0x10 + i), top[i]);
    t[0x1A] = key(0x1A5B, 0x1A7B, 0x1A1B, 0x1A00);
    t[0x1B] = key(0x1B5D, 0x1B7D, 0x1B1D, 0x1B00);
    t[0x1C] = key(0x1C0D, 0x1C0D, 0x1C0A, 0x1C00);
    const char* home = "asdfghjkl";
    for (int i = 0; i < 9; ++i) t[0x1E + i] = letter(uint8_t(0x1E + i), home[i]);
    t[0x27] = key(0x273B, 0x273A, 0, 0x2700);
    t[0x28] = key(0x2827, 0x2822, 0, 0x2800);
    t[0x29] = key(0x2960, 0x297E, 0, 0x2900);
    t[0x2B] = key(0x2B5C, 0x2B7C, 0x2B1C, 0x2B00);
    const char* bottom = "zxcvbnm";
    for (int i = 0; i < 7; ++i) t[0x2C + i] = letter(uint8_t(0x2C + i), bottom[i]);
    t[0x33] = key(0x332C, 0x333C, 0, 0x3300);
    t[0x34] = key(0x342E, 0x343E, 0, 0x3400);
    t[0x35] = key(0x352F, 0x353F, 0, 0x3500);
    t[0x37] = key(0x372A, 0x372A, 0x9600, 0x3700);
    t[0x39] = key(0x3920, 0x3920, 0x3920, 0x3920);
    // Each word steps by one scan code per key. F1 gives 3B00h, 5400h, 5E00h and 6800h, and F10
    // gives 4400h, 5D00h, 6700h and 7100h.
    for (int i = 0; i < 10; ++i) {  // F1..F10
        t[0x3B + i] = key(uint16_t((0x3B + i) << 8), uint16_t((0x54 + i) << 8), uint16_t((0x5E + i) << 8),
                          uint16_t((0x68 + i) << 8));
    }
    t[0x47] = keypad(0x4700, 0x4737, 0x7700);
    t[0x48] = keypad(0x4800, 0x4838, 0x8D00);
    t[0x49] = keypad(0x4900, 0x4939, 0x8400);
    t[0x4A] = key(0x4A2D, 0x4A2D, 0x8E00, 0x4A00);
    t[0x4B] = keypad(0x4B00, 0x4B34, 0x7300);
    t[0x4C] = keypad(0x4C00, 0x4C35, 0x8F00);
    t[0x4D] = keypad(0x4D00, 0x4D36, 0x7400);
    t[0x4E] = key(0x4E2B, 0x4E2B, 0x9000, 0x4E00);
    t[0x4F] = keypad(0x4F00, 0x4F31, 0x7500);
    t[0x50] = keypad(0x5000, 0x5032, 0x9100);
    t[0x51] = keypad(0x5100, 0x5133, 0x7600);
    t[0x52] = keypad(0x5200, 0x5230, 0x9200);
    t[0x53] = keypad(0x5300, 0x532E, 0x9300);
    t[0x57] = key(0x8500, 0x8700, 0x8900, 0x8B00);
    t[0x58] = key(0x8600, 0x8800, 0x8A00, 0x8C00);
    return t;
}

constexpr std::array<KeyWords, 0x59> kTable = buildTable();

}  // namespace

uint16_t translateMakeCode(uint8_t makeCode, uint8_t shiftState, bool extended) {
    // Make codes from 59h up give 0. The caller has already stripped the break bit, so the code is
    // at most 7Fh.
    if (makeCode >= kTable.size()) return 0;
    const KeyWords& words = kTable[makeCode];
    // Alt is checked before Ctrl, so Ctrl and Alt together give the Alt word. Both are checked
    // before Shift and the locks.
    if ((shiftState & shift::Alt) != 0) return words.alt;
    if ((shiftState & shift::Ctrl) != 0) return words.ctrl;
    // An E0-prefixed keypad key gives its plain word whatever Shift or Num Lock say. Keys not
    // marked Keypad go on as usual.
    if (extended && words.kind == KeyKind::Keypad) return words.normal;
    bool shifted = (shiftState & (shift::LeftShift | shift::RightShift)) != 0;
    // Caps Lock inverts Shift for letters only, so with both held 'a' gives 1E61h.
    if (words.kind == KeyKind::Letter && (shiftState & shift::CapsLock) != 0) shifted = !shifted;
    // With Num Lock on, the keypad's 8 key (48h) gives 4838h alone. With Shift as well it flips
    // back to 4800h.
    if (words.kind == KeyKind::Keypad && (shiftState & shift::NumLock) != 0) shifted = !shifted;
    return shifted ? words.shifted : words.normal;
}

}  // namespace pc
