// The keyboard interface: host key events queued as make/break scan codes and
// presented on port 60h one at a time with IRQ1, acknowledged through port 61h
// (bit 7 raised, then lowered); and the BIOS keyboard buffer at 0040:001E as
// the DOS side sees it.

#include "platform/pc/bios/keyboard.h"

#include "platform/pc/bios/bios_data.h"
#include "platform/pc/bios/private/keyboard_translate.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/core/pic.h"

namespace pc {

namespace {

struct Modifier {
    uint8_t bit;
    uint8_t scanCode;
};

// Pressed in this order, released in the reverse one.
constexpr Modifier kModifiers[] = {
    {shift::LeftShift, scan::LeftShift},
    {shift::Ctrl, scan::Ctrl},
    {shift::Alt, scan::Alt},
};

// The shift-state bit of a modifier key the host holds as a key of its own;
// the right Ctrl and Alt keys (E0-prefixed) count as Ctrl and Alt.
uint8_t modifierBit(const KeyStroke& key) {
    switch (key.scanCode) {
        case scan::Ctrl: return shift::Ctrl;
        case scan::Alt: return shift::Alt;
        case scan::LeftShift: return key.extended ? 0 : shift::LeftShift;
        case scan::RightShift: return key.extended ? 0 : shift::RightShift;
        default: return 0;
    }
}

uint8_t modifiersOf(const KeyStroke& key) {
    return uint8_t((key.shift ? shift::LeftShift : 0) | (key.ctrl ? shift::Ctrl : 0) | (key.alt ? shift::Alt : 0));
}

}  // namespace

Keyboard::Keyboard(Machine& machine) : machine_(machine) {
    machine.registerPort(
        0x60, [this] { return port60_; }, nullptr);
    machine.registerPort(
        0x61, [this] { return port61_; }, [this](uint8_t value) { writePort61(value); });
    installBios();
    machine.addSafePointService([this] { service(); });
    reset();
}

void Keyboard::reset() {
    queue_.clear();
    signalling_ = false;
    port60_ = 0;
    port61_ = 0;
    extendedPrefix_ = false;
    acknowledgeArmed_ = false;
    hostModifiers_ = 0;
    BiosData bios(machine_.memory());
    bios.setShiftState(0);
    bios.resetKeyboardBuffer();
}

void Keyboard::writePort61(uint8_t value) {
    if ((value & 0x80) != 0) {
        acknowledgeArmed_ = true;
    } else if (acknowledgeArmed_) {
        acknowledgeArmed_ = false;
        signalling_ = false;
    }
    port61_ = value;
}

void Keyboard::hostScanCode(uint8_t code) { queue_.push_back(code); }

void Keyboard::sendModifiers(const KeyStroke& key, bool press) {
    // Modifiers the host already holds as keys of their own are not pressed
    // twice; either Shift key serves for a shifted stroke.
    uint8_t held = hostModifiers_;
    if ((held & shift::RightShift) != 0) held = uint8_t(held | shift::LeftShift);
    const uint8_t wanted = uint8_t(modifiersOf(key) & ~held);
    auto send = [&](const Modifier& m) {
        if ((wanted & m.bit) != 0) hostScanCode(press ? m.scanCode : uint8_t(m.scanCode | scan::BreakBit));
    };
    if (press) {
        for (const Modifier& m : kModifiers) send(m);
    } else {
        for (auto it = std::rbegin(kModifiers); it != std::rend(kModifiers); ++it) send(*it);
    }
}

void Keyboard::hostKeyDown(const KeyStroke& key) {
    sendModifiers(key, true);
    if (key.extended) hostScanCode(scan::ExtendedPrefix);
    hostScanCode(key.scanCode);
    hostModifiers_ = uint8_t(hostModifiers_ | modifierBit(key));
}

void Keyboard::hostKeyUp(const KeyStroke& key) {
    if (key.extended) hostScanCode(scan::ExtendedPrefix);
    hostScanCode(uint8_t(key.scanCode | scan::BreakBit));
    hostModifiers_ = uint8_t(hostModifiers_ & ~modifierBit(key));
    sendModifiers(key, false);
}

void Keyboard::hostKeyStroke(const KeyStroke& key) {
    hostKeyDown(key);
    hostKeyUp(key);
}

void Keyboard::service() {
    if (signalling_ || queue_.empty()) return;
    port60_ = queue_.front();
    queue_.pop_front();
    signalling_ = true;
    machine_.pic().raise(1);
}

bool Keyboard::bufferHasKey() const {
    const BiosData bios(machine_.memory());
    return bios.keyboardHead() != bios.keyboardTail();
}

std::optional<uint16_t> Keyboard::peekKey() const {
    const BiosData bios(machine_.memory());
    if (bios.keyboardHead() == bios.keyboardTail()) return std::nullopt;
    return bios.bufferWord(bios.keyboardHead());
}

std::optional<uint16_t> Keyboard::takeKey() {
    BiosData bios(machine_.memory());
    const auto word = peekKey();
    if (word) bios.setKeyboardHead(BiosData::nextSlot(bios.keyboardHead()));
    return word;
}

void Keyboard::clearBuffer() {
    BiosData bios(machine_.memory());
    bios.setKeyboardHead(bios.keyboardTail());
}

uint8_t Keyboard::shiftState() const { return BiosData(machine_.memory()).shiftState(); }

bool Keyboard::storeKey(uint16_t word) {
    BiosData bios(machine_.memory());
    const uint16_t tail = bios.keyboardTail();
    const uint16_t next = BiosData::nextSlot(tail);
    if (next == bios.keyboardHead()) return false;  // full: the key is lost, as a real BIOS beeps
    bios.setBufferWord(tail, word);
    bios.setKeyboardTail(next);
    return true;
}

}  // namespace pc
