// The window host's loop: drain events, feed input, keep the clock in step
// with real time, present when something changed, otherwise wait briefly on
// host events.
#include "platform/host/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/pc/core/faults.h"
#include "platform/pc/core/machine.h"

namespace host {

namespace {

constexpr auto kFrameInterval = std::chrono::microseconds(16'667);
// How often a safe point between polls takes the host's events: often enough
// that a key is never late, seldom enough to cost nothing.
constexpr auto kSafePointInterval = std::chrono::milliseconds(5);
constexpr int kIdleWaitMilliseconds = 5;

bool envIs(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set != nullptr && std::strcmp(set, value) == 0;
}

}  // namespace

WindowOptions WindowOptions::fromEnvironment(std::string title) {
    WindowOptions options;
    options.title = std::move(title);
    options.allowOffscreen = envIs("SDL_VIDEODRIVER", "offscreen");
    options.announce = envIs("QUIL_ANNOUNCE", "1");
    return options;
}

WindowHost::WindowHost(const WindowOptions& options, ConsoleMirror& console)
    : view_(options.title, options.allowOffscreen), console_(console), announce_(options.announce) {}

void WindowHost::checkClosed() const {
    if (input_.closeRequested()) throw pc::MachineHalt{2, "window closed: nothing was written"};
}

void WindowHost::syncClock(pc::Machine& machine, bool atPoll) {
    const auto real = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count();
    // A poll always moves the clock a little, even when it comes within a
    // microsecond; time the machine spent on its own (disk calls) is not given twice.
    const uint64_t now = machine.nowMicros();
    const uint64_t target = std::max<uint64_t>(uint64_t(real), atPoll ? now + 1 : now);
    machine.advanceMicros(target - now);
}

bool WindowHost::presentIfChanged(pc::Machine& machine, bool showPointer) {
    const auto now = Clock::now();
    if (shown_.known() && now - lastPresent_ < kFrameInterval) return false;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_).count();
    const ShownState state = currentShownState(machine, showPointer, elapsed);
    if (!shown_.changed(machine, state)) return false;
    renderScreen(machine, picture_, state.cursorOn);
    view_.present(picture_, state.pointer);
    shown_.remember(machine, state);
    lastPresent_ = now;
    if (announce_) {
        if (!readyAnnounced_) std::fprintf(stderr, "window: ready %lu\n", view_.nativeId());
        std::fprintf(stderr, "window: frame\n");
        std::fflush(stderr);
    }
    readyAnnounced_ = true;
    return true;
}

bool WindowHost::service(pc::Machine& machine, bool showPointer) {
    lastTurn_ = Clock::now();
    input_.drain(machine);
    checkClosed();
    if (input_.takeRedraw()) shown_.forget();
    input_.apply(machine, view_);
    syncClock(machine);
    const bool presented = presentIfChanged(machine, showPointer);
    // Events taken at a safe point since the last poll count as this poll's:
    // it hands them over and returns at once, as if it had taken them itself.
    return input_.takeNews() || presented;
}

void WindowHost::inputPoll(pc::Machine& machine, pc::PollKind) {
    if (service(machine, true)) return;
    // Nothing happened: sleep on host events for a moment, then take what came.
    if (SDL_WaitEventTimeout(nullptr, kIdleWaitMilliseconds) != 0) {
        service(machine, true);
    } else {
        syncClock(machine);
    }
}

void WindowHost::delay(pc::Machine& machine, uint32_t milliseconds) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        service(machine, true);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        SDL_WaitEventTimeout(nullptr, int(std::min<int64_t>(left, kIdleWaitMilliseconds)));
    }
    syncClock(machine);
}

void WindowHost::consoleOutput(int stream, std::span<const uint8_t> bytes) { console_.write(stream, bytes); }

void WindowHost::safePoint(pc::Machine& machine) {
    const auto now = Clock::now();
    if (inTurn_ || now - lastTurn_ < kSafePointInterval) return;
    inTurn_ = true;
    struct TurnEnds {
        bool& inTurn;
        ~TurnEnds() { inTurn = false; }
    } turnEnds{inTurn_};
    lastTurn_ = now;
    input_.drain(machine);
    checkClosed();
    if (input_.takeRedraw()) shown_.forget();
    // The buttons wait for the next poll, which is where a program reads them.
    input_.applyPointer(machine, view_);
    presentIfChanged(machine, true);
    syncClock(machine, false);
}

void WindowHost::holdFinalScreen(pc::Machine& machine) {
    shown_.forget();
    input_.takeKeyPress();
    // Keys pressed from here on end the hold; a test waits for this line first.
    if (announce_) std::fprintf(stderr, "window: holding\n");
    for (;;) {
        input_.drain(machine);
        if (input_.closeRequested() || input_.takeKeyPress()) return;
        if (input_.takeRedraw()) shown_.forget();
        presentIfChanged(machine, false);
        SDL_WaitEventTimeout(nullptr, 20);
    }
}

}  // namespace host
