// INT 21h functions 01h-0Ch: character and line input from the keyboard,
// character and string output to the console.

#include "platform/pc/bios/keyboard.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/private/console_input.h"
#include "platform/pc/dos/private/kernel.h"

namespace pc {

namespace {

void readWithEcho(DosKernel& k, Registers& r) {  // 01h
    const uint8_t c = console_input::waitForCharacter(k);
    r.setAL(c);
    if (c != 0) k.console.write(1, c);
}

void writeCharacter(DosKernel& k, Registers& r) {  // 02h
    k.console.write(1, r.dl());
    r.setAL(r.dl());
}

void directConsole(DosKernel& k, Registers& r) {  // 06h
    if (r.dl() != 0xFF) {
        k.console.write(1, r.dl());
        r.setAL(r.dl());
        return;
    }
    const auto c = console_input::takeCharacter(k);
    if (c) {
        r.setAL(*c);
        r.flags = uint16_t(r.flags & ~flag::Zero);
    } else {
        r.setAL(0);
        r.flags = uint16_t(r.flags | flag::Zero);
    }
}

void readWithoutEcho(DosKernel& k, Registers& r) {  // 07h, 08h
    r.setAL(console_input::waitForCharacter(k));
}

void writeString(DosKernel& k, Registers& r) {  // 09h: up to '$'
    std::vector<uint8_t> text;
    for (uint16_t i = 0; i < 0xFFFF; ++i) {
        const uint8_t c = k.machine.memory().read8(FarPtr{r.ds, uint16_t(r.dx + i)});
        if (c == '$') break;
        text.push_back(c);
    }
    k.console.write(1, text);
    r.setAL('$');
}

void bufferedInput(DosKernel& k, Registers& r) {  // 0Ah: DS:DX = max, count, text
    Memory& memory = k.machine.memory();
    const FarPtr buffer{r.ds, r.dx};
    const uint8_t capacity = memory.read8(buffer);
    if (capacity == 0) return;
    const std::string line = console_input::readLine(k, capacity);
    memory.write8(buffer + 1, uint8_t(line.size()));
    for (size_t i = 0; i < line.size(); ++i) memory.write8(buffer + uint16_t(2 + i), uint8_t(line[i]));
    memory.write8(buffer + uint16_t(2 + line.size()), 0x0D);
}

void inputStatus(DosKernel& k, Registers& r) {  // 0Bh: never asks the host for input
    k.machine.safePoint();
    r.setAL(console_input::characterWaiting(k) ? 0xFF : 0x00);
}

void flushAndRead(DosKernel& k, Registers& r) {  // 0Ch
    k.pendingScanCode.reset();
    Keyboard::of(k.machine).clearBuffer();
    switch (r.al()) {
        case 0x01: readWithEcho(k, r); break;
        case 0x06: directConsole(k, r); break;
        case 0x07:
        case 0x08: readWithoutEcho(k, r); break;
        case 0x0A: bufferedInput(k, r); break;
        default: r.setAL(0); break;
    }
}

}  // namespace

void addConsoleServices(DosServiceTable& table) {
    table[0x01] = readWithEcho;
    table[0x02] = writeCharacter;
    table[0x06] = directConsole;
    table[0x07] = readWithoutEcho;
    table[0x08] = readWithoutEcho;
    table[0x09] = writeString;
    table[0x0A] = bufferedInput;
    table[0x0B] = inputStatus;
    table[0x0C] = flushAndRead;
}

}  // namespace pc
