// A host for tests: each input poll of the virtual PC carries out the next
// scripted step (a pointer position in pixels with a button word, or a key
// stroke). A poll that finds the script used up throws ScriptExhausted, so a
// program that waits for more input than the test gave ends the test instead
// of hanging it. Delays are recorded and pass in virtual time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/bios/keyboard.h"
#include "platform/pc/core/host.h"

namespace quiltest {

class ScriptExhausted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptedHost final : public pc::Host {
public:
    // Mouse button words as the driver reports them.
    static constexpr uint16_t kLeft = 1;
    static constexpr uint16_t kRight = 2;
    static constexpr uint16_t kBoth = 3;
    static constexpr uint16_t kMiddle = 4;

    // Each of these is one step, carried out at one poll.
    ScriptedHost& move(int x, int y);                             // no button down
    ScriptedHost& press(int x, int y, uint16_t buttons = kLeft);  // buttons down there
    ScriptedHost& key(std::string_view name);                     // a key stroke; the pointer stays
    // Runs a check at that poll and changes no input: a look at the screen
    // while the program waits.
    ScriptedHost& observe(std::function<void(pc::Machine&)> check);
    // Two steps: press, then release at the same place.
    ScriptedHost& click(int x, int y, uint16_t buttons = kLeft);

    size_t stepsLeft() const { return steps_.size(); }
    uint64_t polls() const { return polls_; }
    const std::vector<uint32_t>& delays() const { return delays_; }
    const std::string& output(int stream) const { return stream == 2 ? stderr_ : stdout_; }

    void inputPoll(pc::Machine& machine, pc::PollKind kind) override;
    void delay(pc::Machine& machine, uint32_t milliseconds) override;
    void consoleOutput(int stream, std::span<const uint8_t> bytes) override;

private:
    struct Step {
        enum class Kind { Mouse, Key, Observe } kind = Kind::Mouse;
        int x = 0, y = 0;
        uint16_t buttons = 0;
        pc::KeyStroke keyStroke{};
        std::function<void(pc::Machine&)> check;
    };

    std::deque<Step> steps_;
    uint64_t polls_ = 0;
    std::vector<uint32_t> delays_;
    std::string stdout_;
    std::string stderr_;
};

}  // namespace quiltest
