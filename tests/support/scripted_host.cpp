// The scripted test host: one step of input per poll of the virtual PC.
#include "tests/support/scripted_host.h"

#include <utility>

#include "platform/pc/bios/mouse.h"
#include "platform/pc/core/machine.h"

namespace quiltest {

// A move is a press with button word 0, so it also releases whatever an earlier press held down.
ScriptedHost& ScriptedHost::move(int x, int y) { return press(x, y, 0); }

ScriptedHost& ScriptedHost::press(int x, int y, uint16_t buttons) {
    Step step;
    step.x = x;
    step.y = y;
    step.buttons = buttons;
    steps_.push_back(step);
    return *this;
}

ScriptedHost& ScriptedHost::key(std::string_view name) {
    const auto stroke = pc::keyForName(name);
    // An unknown name throws while the script is built, before any poll.
    if (!stroke) throw std::invalid_argument("unknown key name: " + std::string(name));
    Step step;
    step.kind = Step::Kind::Key;
    step.keyStroke = *stroke;
    steps_.push_back(step);
    return *this;
}

ScriptedHost& ScriptedHost::observe(std::function<void(pc::Machine&)> check) {
    Step step;
    step.kind = Step::Kind::Observe;
    step.check = std::move(check);
    steps_.push_back(std::move(step));
    return *this;
}

// The press and the release take two polls, both at (x, y).
ScriptedHost& ScriptedHost::click(int x, int y, uint16_t buttons) { return press(x, y, buttons).move(x, y); }

void ScriptedHost::inputPoll(pc::Machine& machine, pc::PollKind) {
    // The poll is counted before the check, so the message names the poll that found nothing; each
    // poll also moves the virtual clock on by 1, the millisecond unit that delay uses.
    ++polls_;
    machine.advance(1);
    if (steps_.empty()) {
        throw ScriptExhausted("script used up: the program still waits for input at poll " + std::to_string(polls_));
    }
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    switch (step.kind) {
        case Step::Kind::Key: pc::Keyboard::of(machine).hostKeyStroke(step.keyStroke); break;
        case Step::Kind::Observe: step.check(machine); break;
        case Step::Kind::Mouse:
            pc::MouseDriver::of(machine).hostMoveToPixel(step.x, step.y);
            pc::MouseDriver::of(machine).hostSetButtons(step.buttons);
            break;
    }
}

// Nothing waits in real time; the machine's clock is moved on by the full delay.
void ScriptedHost::delay(pc::Machine& machine, uint32_t milliseconds) {
    delays_.push_back(milliseconds);
    machine.advance(milliseconds);
}

void ScriptedHost::consoleOutput(int stream, std::span<const uint8_t> bytes) {
    // Stream 2 is standard error; every other number lands in stdout_.
    std::string& target = stream == 2 ? stderr_ : stdout_;
    target.append(bytes.begin(), bytes.end());
}

}  // namespace quiltest
