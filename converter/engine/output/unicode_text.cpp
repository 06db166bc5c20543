/*
 * Turns the writer's code page 437 text into UTF-8 for terminals. unicodeText walks the bytes
 * once. It copies "ESC [" sequences through, except SGR ones ending in 'm', which BackgroundState
 * rewrites. It drops a CR that comes before an LF and maps every other byte to its Unicode
 * character. One BackgroundState lasts the whole call, so a blink set in one sequence still
 * brightens a background named in a later one.
 */
#include "converter/engine/output/unicode_text.h"

#include <vector>

#include "common/cp437_utf8.h"

namespace quilton::engine {

namespace {

constexpr char kEscape = '\x1b';
constexpr int kReset = 0;
constexpr int kBlink = 5;
constexpr int kFirstBackground = 40, kLastBackground = 47;
constexpr int kBrightBackgroundOffset = 60;  // 40..47 become 100..107

// A control sequence ends with its first byte from '@' to '~' after "ESC [".
bool endsSequence(char byte) { return byte >= '@' && byte <= '~'; }

// An empty parameter counts as 0 and non-digits are ignored: "" gives {0}, a reset, and "1;;44"
// gives {1, 0, 44}.
std::vector<int> parameters(std::string_view text) {
    std::vector<int> values(1, 0);
    for (char c : text) {
        if (c == ';') {
            values.push_back(0);
        } else if (c >= '0' && c <= '9') {
            values.back() = values.back() * 10 + (c - '0');
        }
    }
    return values;
}

// The terminal's background as the writer's sequences leave it.
class BackgroundState {
public:
    // One SGR sequence's parameters, with blink turned into a bright background.
    std::string rewrite(std::string_view text) {
        // The first pass updates the state in parameter order, so "5;0" leaves blink off; the
        // second pass emits the rewritten list.
        const std::vector<int> given = parameters(text);
        bool blinkNamed = false, backgroundNamed = false;
        for (int p : given) {
            if (p == kReset) blink_ = false, background_ = 0;
            if (p == kBlink) blink_ = blinkNamed = true;
            if (p >= kFirstBackground && p <= kLastBackground)
                background_ = p - kFirstBackground, backgroundNamed = true;
        }
        std::string out;
        const auto add = [&](int p) { out += (out.empty() ? "" : ";") + std::to_string(p); };
        for (int p : given) {
            if (p == kBlink) continue;
            // For example, "5;44" sets blink and background 4, drops the 5 and emits "104".
            add(p >= kFirstBackground && p <= kLastBackground && blink_ ? p + kBrightBackgroundOffset : p);
        }
        // A blink with no background named brightens the current one: "5" after "42" emits "102",
        // and "0;5" emits "0;100".
        if (blinkNamed && !backgroundNamed) add(kFirstBackground + background_ + kBrightBackgroundOffset);
        return out;
    }

private:
    bool blink_ = false;
    int background_ = 0;
};

}  // namespace

std::string unicodeText(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    BackgroundState background;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        if (byte == kEscape && i + 1 < text.size() && text[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < text.size() && !endsSequence(text[end])) ++end;
            const std::string_view body = text.substr(i + 2, end - i - 2);
            if (end < text.size() && text[end] == 'm') {
                out.append("\x1b[").append(background.rewrite(body)).append("m");
            } else {
                out.append(text.substr(i, end + 1 - i));
            }
            i = end;
        } else if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // The LF follows on its own.
        } else if (byte == '\n') {
            out.push_back('\n');
        } else {
            // A lone CR and every byte from 0x80 up are mapped here; the unsigned cast keeps the
            // high bytes from turning negative.
            common::appendUtf8(out, common::cp437ToUnicode(uint8_t(byte)));
        }
    }
    return out;
}

}  // namespace quilton::engine
