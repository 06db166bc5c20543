// The window host: the virtual PC shown in an SDL2 window for people. The
// virtual clock follows real time; the screen is presented at most about 60
// times a second and only when it changed; a program that polls with nothing
// happening sleeps on host events between polls, so waiting costs little CPU.
// Input reaches the machine when it happens: at polls, and at the machine's
// safe points in between (a long load through DOS, say), where the window is
// kept drawn too. Closing the window halts the machine with status 2.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/host/console_mirror.h"
#include "platform/host/screen_picture.h"
#include "platform/host/shown_screen.h"
#include "platform/host/window_input.h"
#include "platform/host/window_view.h"
#include "platform/pc/core/host.h"

namespace host {

struct WindowOptions {
    std::string title;
    bool allowOffscreen = false;  // SDL_VIDEODRIVER=offscreen asked for on purpose
    bool announce = false;        // "window: ready ID", "window: frame" and "window: holding" lines on stderr

    // Reads SDL_VIDEODRIVER and QUIL_ANNOUNCE from the environment.
    static WindowOptions fromEnvironment(std::string title);
};

class WindowHost final : public pc::Host {
public:
    // Opens the window; throws NoDisplay.
    WindowHost(const WindowOptions& options, ConsoleMirror& console);

    void inputPoll(pc::Machine& machine, pc::PollKind kind) override;
    void delay(pc::Machine& machine, uint32_t milliseconds) override;
    void consoleOutput(int stream, std::span<const uint8_t> bytes) override;
    void safePoint(pc::Machine& machine) override;

    // After the program has ended: the final screen stays until a key is
    // pressed or the window is closed.
    void holdFinalScreen(pc::Machine& machine);

private:
    using Clock = std::chrono::steady_clock;

    // Events, input, clock and a present if due; true when anything happened.
    bool service(pc::Machine& machine, bool showPointer);
    // The clock up to real time; at a poll it moves at least a little.
    void syncClock(pc::Machine& machine, bool atPoll = true);
    bool presentIfChanged(pc::Machine& machine, bool showPointer);
    void checkClosed() const;

    WindowView view_;
    WindowInput input_;
    ConsoleMirror& console_;
    bool announce_;
    bool readyAnnounced_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastPresent_{};
    Clock::time_point lastTurn_{};  // the last time events were taken
    bool inTurn_ = false;           // a safe point's turn is running (its clock may reach further safe points)
    ShownScreen shown_;
    RgbPicture picture_;
};

}  // namespace host
