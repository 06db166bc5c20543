// The browser host: the virtual PC on a page's canvas. The programs block as
// everywhere else; the host hands control back to the page in every input
// poll and delay (the module is built for Asyncify), so the page draws, takes
// events and runs its timers meanwhile. The virtual clock follows real time;
// the screen is drawn at most about 60 times a second and only when it
// changed; a poll with nothing happening waits until input comes or a short
// while has passed, so waiting costs little CPU.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "platform/browser/browser_input.h"
#include "platform/browser/browser_view.h"
#include "platform/host/screen_picture.h"
#include "platform/host/shown_screen.h"
#include "platform/pc/core/host.h"

namespace host {

class BrowserHost final : public pc::Host {
public:
    // `onKeyboardWait` is called at every keyboard read that waits (the
    // prompt among them), at most once a second.
    explicit BrowserHost(std::function<void()> onKeyboardWait);

    void inputPoll(pc::Machine& machine, pc::PollKind kind) override;
    void delay(pc::Machine& machine, uint32_t milliseconds) override;
    // The screen shows what the console writes; the page has no terminal.
    void consoleOutput(int, std::span<const uint8_t>) override {}

    // Input polls so far.
    uint64_t polls() const { return polls_; }

private:
    double now() const;  // milliseconds since the host started
    bool service(pc::Machine& machine);
    void syncClock(pc::Machine& machine);
    bool presentIfChanged(pc::Machine& machine);

    BrowserView view_;
    BrowserInput input_;
    std::function<void()> onKeyboardWait_;
    double start_ = 0;
    double lastPresent_ = -1e9;
    double lastKeyboardWait_ = -1e9;
    uint64_t polls_ = 0;
    ShownScreen shown_;
    RgbPicture picture_;
};

}  // namespace host
