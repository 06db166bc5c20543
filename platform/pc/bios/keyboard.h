// The keyboard: host key events become make/break scan codes that the
// keyboard controller presents on port 60h one at a time with IRQ1; the BIOS
// INT 09h handler keeps the shift state at 0040:0017 and fills the keyboard
// buffer at 0040:001E; INT 16h reads it. Port 61h bit 7 set then cleared
// acknowledges the code being signalled.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/pc/core/machine.h"

namespace pc {

// One key as a host names it: the make code of the key and the modifiers held
// with it. Extended keys (arrows, Home, ...) carry the E0 prefix on a real keyboard.
struct KeyStroke {
    uint8_t scanCode = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool extended = false;
};

// US layout: the key that types a character ('A' gives shift + scan code 1Eh).
std::optional<KeyStroke> keyForCharacter(char c);
// A key by name: "enter", "esc", "space", "tab", "backspace", "f1".."f10",
// "up", "down", "left", "right", "home", "end", "pgup", "pgdn", "ins", "del",
// a single character, and modifiers joined with '+': "ctrl+t", "alt+x", "shift+tab".
std::optional<KeyStroke> keyForName(std::string_view name);

class Keyboard final : public MachinePart {
public:
    explicit Keyboard(Machine& machine);
    static Keyboard& of(Machine& machine) { return machine.part<Keyboard>(); }
    void reset();

    // Host side: one raw scan code (bit 7 set for a break), queued.
    void hostScanCode(uint8_t code);
    // Host side: press and release of a key with its modifiers, as scan codes.
    void hostKeyStroke(const KeyStroke& key);
    void hostKeyDown(const KeyStroke& key);
    void hostKeyUp(const KeyStroke& key);

    // Called at safe points: when no code is waiting to be taken, presents the
    // next queued one on port 60h and raises IRQ1.
    void service();
    bool eventsQueued() const { return !queue_.empty() || signalling_; }

    // The BIOS keyboard buffer: (scan code << 8) | character.
    bool bufferHasKey() const;
    std::optional<uint16_t> peekKey() const;
    std::optional<uint16_t> takeKey();
    void clearBuffer();
    uint8_t shiftState() const;
    // As INT 16h AH=05h: puts a word at the end of the buffer; false when full.
    bool insertKey(uint16_t word) { return storeKey(word); }

private:
    void installBios();
    void biosInt09(Machine& m);
    void interpretCode(uint8_t code, bool extended);
    bool storeKey(uint16_t word);
    void writePort61(uint8_t value);
    void sendModifiers(const KeyStroke& key, bool press);

    Machine& machine_;
    std::deque<uint8_t> queue_;
    bool signalling_ = false;  // a code sits on port 60h, not yet acknowledged
    uint8_t port60_ = 0;
    uint8_t port61_ = 0;
    bool extendedPrefix_ = false;
    bool acknowledgeArmed_ = false;  // port 61h bit 7 went high; its fall acknowledges
    uint8_t hostModifiers_ = 0;      // shift-state bits of modifier keys the host holds down
};

}  // namespace pc
