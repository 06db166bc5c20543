// INT 21h functions 01h-0Ch: character and line input from standard input
// (the keyboard unless redirected), character and string output to standard
// output (the console unless redirected).

#include "platform/pc/bios/keyboard.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/private/console_input.h"
#include "platform/pc/dos/private/kernel.h"
#include "platform/pc/dos/private/standard_io.h"

namespace pc {

namespace {

void readWithEcho(DosKernel& k, Registers& r) {  // 01h
    const uint8_t c = standard_io::readKey(k);
    r.setAL(c);
    if (c != 0) standard_io::writeOutput(k, c);
}

void writeCharacter(DosKernel& k, Registers& r) {  // 02h
    standard_io::writeOutput(k, r.dl());
    r.setAL(r.dl());
}

void directConsole(DosKernel& k, Registers& r) {  // 06h
    if (r.dl() != 0xFF) {
        standard_io::writeOutput(k, r.dl());
        r.setAL(r.dl());
        return;
    }
    const auto c = standard_io::inputRedirected(k) ? std::optional<uint8_t>(standard_io::readKey(k))
                                                   : console_input::takeCharacter(k);
    if (c) {
        r.setAL(*c);
        r.flags = uint16_t(r.flags & ~flag::Zero);
    } else {
        r.setAL(0);
        r.flags = uint16_t(r.flags | flag::Zero);
    }
}

void readWithoutEcho(DosKernel& k, Registers& r) {  // 07h, 08h
    r.setAL(standard_io::readKey(k));
}

void writeString(DosKernel& k, Registers& r) {  // 09h: up to '$'
    uint16_t length = 0;
    while (length < 0xFFFF && k.machine.memory().read8(FarPtr{r.ds, uint16_t(r.dx + length)}) != '$') ++length;
    standard_io::writeOutput(k, FarPtr{r.ds, r.dx}, length);
    r.setAL('$');
}

void bufferedInput(DosKernel& k, Registers& r) {  // 0Ah: DS:DX = max, count, text
    Memory& memory = k.machine.memory();
    const FarPtr buffer{r.ds, r.dx};
    const uint8_t capacity = memory.read8(buffer);
    if (capacity == 0) return;
    const std::string line = standard_io::inputRedirected(k) ? standard_io::readRedirectedLine(k, capacity)
                                                             : console_input::readLine(k, capacity);
    memory.write8(buffer + 1, uint8_t(line.size()));
    for (size_t i = 0; i < line.size(); ++i) memory.write8(buffer + uint16_t(2 + i), uint8_t(line[i]));
    memory.write8(buffer + uint16_t(2 + line.size()), 0x0D);
}

void inputStatus(DosKernel& k, Registers& r) {  // 0Bh: never asks the host for input
    k.machine.safePoint();
    // A redirected input always has a byte to give, if only the end-of-file mark.
    const bool waiting = standard_io::inputRedirected(k) || console_input::characterWaiting(k);
    r.setAL(waiting ? 0xFF : 0x00);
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
