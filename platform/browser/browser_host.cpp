#include "platform/browser/browser_host.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "platform/browser/page_wait.h"
#include "platform/pc/core/machine.h"

namespace host {

namespace {

constexpr double kFrameInterval = 1000.0 / 60;
// Input ends an idle wait at once; the wait is only as short as the cursor's
// blink and the clock's ticks need.
constexpr int kIdleWaitMilliseconds = 100;
constexpr int kDelayStepMilliseconds = 10;
constexpr double kKeyboardWaitInterval = 1000;

}  // namespace

BrowserHost::BrowserHost(std::function<void()> onKeyboardWait)
    : onKeyboardWait_(std::move(onKeyboardWait)), start_(emscripten_get_now()) {}

double BrowserHost::now() const { return emscripten_get_now() - start_; }

void BrowserHost::syncClock(pc::Machine& machine) {
    // A poll always moves the clock a little, even when it comes within a
    // microsecond; time the machine spent on its own is not given twice.
    const uint64_t machineNow = machine.nowMicros();
    const uint64_t target = std::max<uint64_t>(uint64_t(now() * 1000), machineNow + 1);
    machine.advanceMicros(target - machineNow);
}

bool BrowserHost::presentIfChanged(pc::Machine& machine) {
    const double time = now();
    if (time - lastPresent_ < kFrameInterval) return false;
    // The page blinks the cursor: it is shown in one state, drawn over the picture.
    const ShownState state = currentShownState(machine, true, 0);
    if (!shown_.changed(machine, state) && !view_.resized()) return false;
    renderScreen(machine, picture_, false);
    view_.present(picture_, state.pointer, textCursor(machine));
    shown_.remember(machine, state);
    lastPresent_ = time;
    return true;
}

bool BrowserHost::service(pc::Machine& machine) {
    const bool events = input_.apply(machine, view_);
    syncClock(machine);
    const bool presented = presentIfChanged(machine);
    return events || presented;
}

void BrowserHost::inputPoll(pc::Machine& machine, pc::PollKind kind) {
    ++polls_;
    if (kind == pc::PollKind::Keyboard && now() - lastKeyboardWait_ >= kKeyboardWaitInterval) {
        lastKeyboardWait_ = now();
        if (onKeyboardWait_) onKeyboardWait_();
    }
    if (service(machine)) {
        // Something happened: let the page run, but come straight back.
        emscripten_sleep(0);
        return;
    }
    waitForPage(kIdleWaitMilliseconds);
    service(machine);
}

void BrowserHost::delay(pc::Machine& machine, uint32_t milliseconds) {
    const double deadline = now() + milliseconds;
    for (;;) {
        service(machine);
        const double left = deadline - now();
        if (left <= 0) break;
        emscripten_sleep(unsigned(std::min<double>(left, kDelayStepMilliseconds)));
    }
    syncClock(machine);
}

}  // namespace host
