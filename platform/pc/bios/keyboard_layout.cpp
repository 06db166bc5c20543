// The US keyboard layout from the host's side: which key (make code and
// modifiers) types a character, and keys by the names scripts use.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "platform/pc/bios/keyboard.h"

namespace pc {

namespace {

// One key of the main block: the character it types alone, the character it types with Shift, and
// its make code.
struct CharacterKey {
    char plain;
    char shifted;
    uint8_t scanCode;
};

// The printable keys of the main block, row by row.
// clang-format off
constexpr std::array<CharacterKey, 47> kCharacterKeys{{
    {'1', '!', 0x02}, {'2', '@', 0x03}, {'3', '#', 0x04}, {'4', '$', 0x05}, {'5', '%', 0x06},
    {'6', '^', 0x07}, {'7', '&', 0x08}, {'8', '*', 0x09}, {'9', '(', 0x0A}, {'0', ')', 0x0B},
    {'-', '_', 0x0C}, {'=', '+', 0x0D}, {'q', 'Q', 0x10}, {'w', 'W', 0x11}, {'e', 'E', 0x12},
    {'r', 'R', 0x13}, {'t', 'T', 0x14}, {'y', 'Y', 0x15}, {'u', 'U', 0x16}, {'i', 'I', 0x17},
    {'o', 'O', 0x18}, {'p', 'P', 0x19}, {'[', '{', 0x1A}, {']', '}', 0x1B}, {'a', 'A', 0x1E},
    {'s', 'S', 0x1F}, {'d', 'D', 0x20}, {'f', 'F', 0x21}, {'g', 'G', 0x22}, {'h', 'H', 0x23},
    {'j', 'J', 0x24}, {'k', 'K', 0x25}, {'l', 'L', 0x26}, {';', ':', 0x27}, {'\'', '"', 0x28},
    {'`', '~', 0x29}, {'\\', '|', 0x2B}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E},
    {'v', 'V', 0x2F}, {'b', 'B', 0x30}, {'n', 'N', 0x31}, {'m', 'M', 0x32}, {',', '<', 0x33},
    {'.', '>', 0x34}, {'/', '?', 0x35},
}};

// A key named by a word. Extended marks the keys a real keyboard sends after E0.
struct NamedKey {
    std::string_view name;
    uint8_t scanCode;
    bool extended;
};
// clang-format on

// clang-format off
constexpr std::array<NamedKey, 26> kNamedKeys{{
    {"enter", 0x1C, false},  {"esc", 0x01, false},     {"escape", 0x01, false}, {"space", 0x39, false},
    {"tab", 0x0F, false},    {"backspace", 0x0E, false}, {"up", 0x48, true},    {"down", 0x50, true},
    {"left", 0x4B, true},    {"right", 0x4D, true},    {"home", 0x47, true},    {"end", 0x4F, true},
    {"pgup", 0x49, true},    {"pageup", 0x49, true},   {"pgdn", 0x51, true},    {"pagedown", 0x51, true},
    {"ins", 0x52, true},     {"insert", 0x52, true},   {"del", 0x53, true},     {"delete", 0x53, true},
    {"f11", 0x57, false},    {"f12", 0x58, false},     {"ctrl", 0x1D, false},   {"alt", 0x38, false},
    {"shift", 0x2A, false},  {"capslock", 0x3A, false},
    // clang-format on
}};

// Each byte goes to tolower as an unsigned char, so a byte above 7Fh never reaches it as a
// negative value.
std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// A single character goes straight to keyForCharacter and keeps its case, so "A" gives Shift with
// 1Eh. Longer names are matched without regard to case, so "ENTER" and "enter" both give 1Ch.
std::optional<KeyStroke> keyForBaseName(std::string_view name) {
    if (name.size() == 1) return keyForCharacter(name[0]);
    const std::string lower = lowerCase(name);
    for (const NamedKey& named : kNamedKeys) {
        if (named.name == lower) return KeyStroke{named.scanCode, false, false, false, named.extended};
    }
    // f1..f10: make codes 3Bh..44h.
    if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f' &&
        std::all_of(lower.begin() + 1, lower.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // The size and digit checks above mean stoi always gets one or two digits. "f01" gives 1,
        // and so 3Ah + 1 = 3Bh, which is F1. "f0" falls outside 1..10, and "f11" has already been
        // matched in the table.
        const int number = std::stoi(lower.substr(1));
        if (number >= 1 && number <= 10) return KeyStroke{uint8_t(0x3A + number)};
    }
    return std::nullopt;
}

}  // namespace

// Control characters are handled first, and both CR and LF give Enter (1Ch). Other characters are
// searched in table order, plain before shifted, so '1' gives 02h and '!' gives 02h with Shift. A
// character in no entry, such as a byte above 7Fh, gives nullopt.
std::optional<KeyStroke> keyForCharacter(char c) {
    switch (c) {
        case ' ': return KeyStroke{0x39};
        case '\r':
        case '\n': return KeyStroke{0x1C};
        case '\t': return KeyStroke{0x0F};
        case '\b': return KeyStroke{0x0E};
        case '\x1B': return KeyStroke{0x01};
        default: break;
    }
    for (const CharacterKey& k : kCharacterKeys) {
        if (k.plain == c) return KeyStroke{k.scanCode};
        if (k.shifted == c) return KeyStroke{k.scanCode, true};
    }
    return std::nullopt;
}

std::optional<KeyStroke> keyForName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    bool shiftHeld = false, ctrlHeld = false, altHeld = false;
    // Modifiers come first, each followed by '+'; what is left is the key
    // itself, which may be '+' alone.
    while (true) {
        const auto plus = name.find('+');
        // A '+' that ends the string is the key itself. "ctrl++" strips "ctrl" on the first pass
        // and leaves "+". The loop then breaks here with plus = 0, giving the '+' key: 0Dh with
        // Shift.
        if (plus == std::string_view::npos || plus + 1 == name.size()) break;
        // Everything before the first '+' must be a modifier. "+a" gives an empty modifier and
        // "a+b" an unknown one, and both return nullopt.
        const std::string modifier = lowerCase(name.substr(0, plus));
        if (modifier == "shift")
            shiftHeld = true;
        else if (modifier == "ctrl" || modifier == "control")
            ctrlHeld = true;
        else if (modifier == "alt")
            altHeld = true;
        else
            return std::nullopt;
        name.remove_prefix(plus + 1);
    }
    // With Ctrl or Alt a letter names its key, not its case: "ctrl+T" is Ctrl-T.
    std::string base(name);
    if ((ctrlHeld || altHeld) && base.size() == 1) base = lowerCase(base);
    auto key = keyForBaseName(base);
    if (!key) return std::nullopt;
    // The OR keeps any Shift the character itself brings, so "shift+A" and "A" both give Shift
    // with 1Eh. Ctrl and Alt come only from the prefixes, since keyForBaseName never sets them.
    key->shift = key->shift || shiftHeld;
    key->ctrl = ctrlHeld;
    key->alt = altHeld;
    return key;
}

}  // namespace pc
