// The keyboard BIOS: the INT 09h handler that takes each scan code from port
// 60h, keeps the shift state at 0040:0017 and fills the keyboard buffer; and
// INT 16h, which reads that buffer (00h wait and take, 01h look, 02h shift
// state, 05h store, and their 10h..12h twins).

#include <array>

#include "platform/pc/bios/bios_data.h"
#include "platform/pc/bios/keyboard.h"
#include "platform/pc/bios/private/keyboard_translate.h"
#include "platform/pc/core/machine.h"

namespace pc {

namespace {

// Gives the bit a held key sets in the shift state while it is down. Ctrl and Alt get their bit
// whether or not E0 came first, so E0 1D and E0 38 set the same bits as the plain keys. Every
// other key gives 0.
uint8_t heldBit(uint8_t makeCode, bool extended) {
    switch (makeCode) {
        case scan::Ctrl: return shift::Ctrl;
        case scan::Alt: return shift::Alt;
        // E0 2A / E0 36 are the keyboard's own shift fakes around grey keys.
        case scan::LeftShift: return extended ? 0 : shift::LeftShift;
        case scan::RightShift: return extended ? 0 : shift::RightShift;
        default: return 0;
    }
}

// Gives the lock bit a key flips. The caller flips it on the make code only, and not when the code
// is E0-prefixed.
uint8_t toggledBit(uint8_t makeCode) {
    switch (makeCode) {
        case scan::CapsLock: return shift::CapsLock;
        case scan::NumLock: return shift::NumLock;
        case scan::ScrollLock: return shift::ScrollLock;
        default: return 0;
    }
}

// Serves AH = 00h and 10h. The loop ends only once the buffer holds a key, so takeKey always has a
// word to dereference. Until then, each pass lets the host feed input.
void readKey(Keyboard& keyboard, Machine& m, Registers& r) {
    // The wait runs with interrupts enabled, so the keyboard interrupt can fill the buffer.
    m.sti();
    while (!keyboard.bufferHasKey()) m.inputPoll(PollKind::Keyboard);
    r.ax = *keyboard.takeKey();
}

// Serves AH = 01h and 11h, and the word stays in the buffer. With a key waiting, AX gets it and ZF
// is cleared. With an empty buffer, ZF is set and AX keeps what it held.
void peekKey(Keyboard& keyboard, Machine&, Registers& r) {
    const auto word = keyboard.peekKey();
    if (word) {
        r.ax = *word;
        r.flags = uint16_t(r.flags & ~flag::Zero);
    } else {
        r.flags = uint16_t(r.flags | flag::Zero);
    }
}

void shiftFlags(Keyboard& keyboard, Machine&, Registers& r) { r.setAL(keyboard.shiftState()); }

// Returns the same shift byte as 02h in AL, with AH returned as 0.
void extendedShiftFlags(Keyboard& keyboard, Machine&, Registers& r) {
    r.setAL(keyboard.shiftState());
    r.setAH(0);
}

// CX is the word to store. AL is 0 when the word went in and 1 when the buffer was full.
void storeKey(Keyboard& keyboard, Machine&, Registers& r) { r.setAL(keyboard.insertKey(r.cx) ? 0 : 1); }

struct Int16Function {
    uint8_t number;
    void (*run)(Keyboard&, Machine&, Registers&);
};

// Searched in order by AH. 00h and 10h share a handler, as do 01h and 11h.
constexpr std::array<Int16Function, 7> kInt16Functions{{
    {0x00, readKey},
    {0x01, peekKey},
    {0x02, shiftFlags},
    {0x05, storeKey},
    {0x10, readKey},
    {0x11, peekKey},
    {0x12, extendedShiftFlags},
}};

}  // namespace

void Keyboard::installBios() {
    machine_.setVector(0x09,
                       machine_.allocateRomEntry([this](Machine& m, Registers&) { biosInt09(m); }, "INT 09h keyboard"));
    machine_.setVector(0x16, machine_.allocateRomEntry(
                                 [this](Machine& m, Registers& r) {
                                     // When AH is not in the table, the handler returns with every
                                     // register as it came.
                                     for (const Int16Function& f : kInt16Functions) {
                                         if (f.number == r.ah()) {
                                             f.run(*this, m, r);
                                             return;
                                         }
                                     }
                                 },
                                 "INT 16h keyboard BIOS"));
}

void Keyboard::biosInt09(Machine& m) {
    // The code is read first. Then port 61h bit 7 is set and the old value written back, which
    // gives the high-then-low edge that acknowledges the code so the next queued one can be
    // presented.
    const uint8_t code = m.in(0x60);
    const uint8_t control = m.in(0x61);
    m.out(0x61, uint8_t(control | 0x80));
    m.out(0x61, control);
    // E0 only sets the flag, and the next code clears it. So E0 48 is read as an extended 48h, and
    // the flag never lasts past one code.
    if (code == scan::ExtendedPrefix) {
        extendedPrefix_ = true;
    } else {
        const bool extended = extendedPrefix_;
        extendedPrefix_ = false;
        interpretCode(code, extended);
    }
    // Non-specific end-of-interrupt to the 8259 at port 20h, sent for every code, a lone E0
    // included.
    m.out(0x20, 0x20);
}

void Keyboard::interpretCode(uint8_t code, bool extended) {
    BiosData bios(machine_.memory());
    uint8_t state = bios.shiftState();
    const bool isBreak = (code & scan::BreakBit) != 0;
    const uint8_t make = uint8_t(code & ~scan::BreakBit);

    // Left and right Shift makes pass this test even when extended, where heldBit gives 0. The E0
    // 2A fake then ORs in 0, leaving the state as it was, and is dropped rather than translated.
    // Makes and breaks of held keys both end here.
    if (const uint8_t held = heldBit(make, extended);
        held != 0 || make == scan::LeftShift || make == scan::RightShift) {
        state = isBreak ? uint8_t(state & ~held) : uint8_t(state | held);
        bios.setShiftState(state);
        return;
    }
    // The break of any other key stores nothing, lock keys included, so a lock flips once per
    // press.
    if (isBreak) return;
    if (const uint8_t toggled = toggledBit(make); toggled != 0 && !extended) {
        bios.setShiftState(uint8_t(state ^ toggled));
        return;
    }
    // A word of 0 means the combination gives no key. For example, Ctrl with 1 has a Ctrl word of
    // 0 in the table.
    const uint16_t word = translateMakeCode(make, state, extended);
    if (word == 0) return;
    // Only the bare Insert word flips the Insert bit. With Shift or Num Lock the key gives 5230h,
    // and with Ctrl 9200h, and neither flips it.
    if (word == 0x5200) bios.setShiftState(uint8_t(state ^ shift::Insert));
    // The result of the member storeKey is not checked, so when the buffer is full the word is not
    // stored.
    storeKey(word);
}

}  // namespace pc
