// What the virtual PC needs from whoever shows it: a window for people or a
// script runner for tests. The core never knows which one it has.
#pragma once

#include <cstdint>
#include <span>

namespace pc {

class Machine;

enum class PollKind {
    Mouse,     // a program read the mouse (INT 33h function 3)
    Keyboard,  // a DOS keyboard read found no key and waits
};

class Host {
public:
    virtual ~Host() = default;

    // A program polls for input. The host feeds input into the machine's
    // devices here and lets virtual time pass (at least a little, so that a
    // polling loop always sees the clock move).
    virtual void inputPoll(Machine& machine, PollKind kind) = 0;

    // A program waits the given time (the C library's delay). The host lets the
    // time pass on the machine's clock; a window keeps showing the screen.
    virtual void delay(Machine& machine, uint32_t milliseconds) = 0;

    // Bytes the console shows, as written to standard output (stream 1) or
    // standard error (stream 2): code page 437 with ANSI sequences.
    virtual void consoleOutput(int stream, std::span<const uint8_t> bytes) = 0;

    // The machine is at a safe point, where it delivers hardware interrupts:
    // every service call (so between the disk calls of a long DOS call, too),
    // poll and delay. A host that follows real time hands over the input that
    // has come and keeps its screen drawn; it is called very often and returns
    // at once when nothing is due. A host that gives input only at polls (a
    // script) does nothing here.
    virtual void safePoint(Machine&) {}
};

// A host with no input: each poll and delay only advances the clock. Tests of
// single services use it; nothing is written anywhere.
class QuietHost final : public Host {
public:
    void inputPoll(Machine& machine, PollKind kind) override;
    void delay(Machine& machine, uint32_t milliseconds) override;
    void consoleOutput(int, std::span<const uint8_t>) override {}
};

}  // namespace pc
