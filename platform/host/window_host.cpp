// The window host's loop: drain events, feed input, keep the clock in step
// with real time, present when something changed, otherwise wait briefly on
// host events.
#include "platform/host/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/pc/bios/mouse.h"
#include "platform/pc/bios/video.h"
#include "platform/pc/core/faults.h"
#include "platform/pc/core/machine.h"

namespace host {

namespace {

constexpr auto kFrameInterval = std::chrono::microseconds(16'667);
// How often a safe point between polls takes the host's events: often enough
// that a key is never late, seldom enough to cost nothing.
constexpr auto kSafePointInterval = std::chrono::milliseconds(5);
constexpr int kIdleWaitMilliseconds = 5;
constexpr int64_t kCursorBlinkMilliseconds = 267;  // 16 frames on, 16 off at 60 Hz

bool envIs(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set != nullptr && std::strcmp(set, value) == 0;
}

std::span<const uint8_t> screenMemory(const pc::Machine& machine, bool graphics) {
    const uint16_t segment = graphics ? pc::kGraphicsSegment : pc::kTextSegment;
    return machine.memory().block(pc::FarPtr{segment, 0}.linear(), graphics ? pc::kGraphicsBytes : pc::kTextBytes);
}

bool same(std::span<const uint8_t> now, const std::vector<uint8_t>& before) {
    return std::equal(now.begin(), now.end(), before.begin(), before.end());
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

WindowHost::ShownState WindowHost::currentState(pc::Machine& machine, bool showPointer) const {
    ShownState state;
    state.graphics = pc::VideoCard::of(machine).graphicsMode();
    if (!state.graphics) {
        state.cursorColumn = pc::VideoCard::of(machine).cursorColumn();
        state.cursorRow = pc::VideoCard::of(machine).cursorRow();
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
        state.cursorOn = (elapsed / kCursorBlinkMilliseconds) % 2 == 0;
    }
    const pc::MouseDriver& mouse = pc::MouseDriver::of(machine);
    if (showPointer && mouse.pointerVisible()) {
        // Driver units: 640x200 in both modes; the text picture is 640x400.
        state.pointer = state.graphics ? PicturePoint{mouse.pixelX(), mouse.pixelY()}
                                       : PicturePoint{mouse.driverX(), mouse.driverY() * 2};
    }
    return state;
}

bool WindowHost::memoryChanged(pc::Machine& machine, bool graphics) const {
    if (!same(screenMemory(machine, graphics), shownScreen_)) return true;
    return graphics && !same(pc::VideoCard::of(machine).dac(), shownDac_);
}

void WindowHost::rememberMemory(pc::Machine& machine, bool graphics) {
    const auto screen = screenMemory(machine, graphics);
    shownScreen_.assign(screen.begin(), screen.end());
    if (graphics) shownDac_.assign(pc::VideoCard::of(machine).dac().begin(), pc::VideoCard::of(machine).dac().end());
}

bool WindowHost::presentIfChanged(pc::Machine& machine, bool showPointer) {
    const auto now = Clock::now();
    if (!forceRedraw_ && now - lastPresent_ < kFrameInterval) return false;
    const ShownState state = currentState(machine, showPointer);
    if (!forceRedraw_ && shown_ && *shown_ == state && !memoryChanged(machine, state.graphics)) return false;
    renderScreen(machine, picture_, state.cursorOn);
    view_.present(picture_, state.pointer);
    rememberMemory(machine, state.graphics);
    shown_ = state;
    forceRedraw_ = false;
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
    if (input_.takeRedraw()) forceRedraw_ = true;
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
    if (input_.takeRedraw()) forceRedraw_ = true;
    // The buttons wait for the next poll, which is where a program reads them.
    input_.applyPointer(machine, view_);
    presentIfChanged(machine, true);
    syncClock(machine, false);
}

void WindowHost::holdFinalScreen(pc::Machine& machine) {
    forceRedraw_ = true;
    input_.takeKeyPress();
    // Keys pressed from here on end the hold; a test waits for this line first.
    if (announce_) std::fprintf(stderr, "window: holding\n");
    for (;;) {
        input_.drain(machine);
        if (input_.closeRequested() || input_.takeKeyPress()) return;
        if (input_.takeRedraw()) forceRedraw_ = true;
        presentIfChanged(machine, false);
        SDL_WaitEventTimeout(nullptr, 20);
    }
}

}  // namespace host
