/*
 * Reads the keyboard for the DOS console functions through the BIOS keyboard buffer. An extended
 * key is handed out as two characters, first 0 and then its scan code, which pendingScanCode holds
 * until the next take. waitForCharacter asks the host for input and idles through INT 28h until a
 * key arrives; readLine builds one edited line on top of it, echoing to the console.
 */
#include "platform/pc/dos/private/console_input.h"

#include "platform/pc/bios/keyboard.h"
#include "platform/pc/calls/hook_points.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/private/kernel.h"

namespace pc::console_input {

namespace {

constexpr uint8_t kEnter = 0x0D;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kBell = 0x07;

void echo(DosKernel& k, std::string_view text) {
    k.console.write(1, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace

bool characterWaiting(DosKernel& k) { return k.pendingScanCode.has_value() || Keyboard::of(k.machine).bufferHasKey(); }

// An arrow key whose word is 4800h gives 0 now and 48h on the next call.
std::optional<uint8_t> takeCharacter(DosKernel& k) {
    if (k.pendingScanCode) {
        const uint8_t scan = *k.pendingScanCode;
        k.pendingScanCode.reset();
        return scan;
    }
    const auto word = Keyboard::of(k.machine).takeKey();
    if (!word) return std::nullopt;
    const uint8_t character = uint8_t(*word & 0xFF);
    const uint8_t scan = uint8_t(*word >> 8);
    // E0h with a scan code is a grey key of an enhanced keyboard: extended as well.
    if (character == 0 || (character == 0xE0 && scan != 0)) {
        k.pendingScanCode = scan;
        return uint8_t(0);
    }
    return character;
}

// The check right after the poll skips the idle call when the poll has just delivered a key; the
// loop ends only with a character waiting.
uint8_t waitForCharacter(DosKernel& k) {
    while (!characterWaiting(k)) {
        k.machine.inputPoll(PollKind::Keyboard);
        if (characterWaiting(k)) break;
        int28::idle(k.machine);
    }
    return *takeCharacter(k);
}

// Enter echoes only CR and is not stored in the line.
std::string readLine(DosKernel& k, size_t capacity) {
    std::string line;
    for (;;) {
        const uint8_t c = waitForCharacter(k);
        if (c == 0) {
            waitForCharacter(k);  // the scan code of an extended key: no editing keys here
            continue;
        }
        if (c == kEnter) {
            echo(k, "\r");
            return line;
        }
        if (c == kBackspace) {
            if (!line.empty()) {
                line.pop_back();
                echo(k, "\b \b");
            }
            continue;
        }
        // Escape drops everything typed so far and starts a fresh line below a backslash.
        if (c == kEscape) {
            line.clear();
            echo(k, "\\\r\n");
            continue;
        }
        // The capacity counts the closing CR, so capacity 5 takes at most 4 characters and
        // capacity 0 none; extra keys only ring the bell.
        if (capacity == 0 || line.size() + 1 >= capacity) {
            echo(k, std::string(1, char(kBell)));
            continue;
        }
        line += char(c);
        echo(k, std::string(1, char(c)));
    }
}

}  // namespace pc::console_input
