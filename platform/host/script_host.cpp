// The script host's steps, dispatched by command through a table.
#include "platform/host/script_host.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/host/screen_files.h"
#include "platform/pc/bios/keyboard.h"
#include "platform/pc/bios/mouse.h"
#include "platform/pc/bios/video.h"
#include "platform/pc/core/faults.h"
#include "platform/pc/core/machine.h"

namespace host {

namespace {

// Each input poll moves the virtual clock on by 1 ms, so a program that polls in a loop sees time
// pass even while the script only holds it back.
constexpr uint32_t kPollMilliseconds = 1;
// In text mode the driver counts 8 units a column and a row.
constexpr int kDriverUnitsPerCell = 8;

// `buttons` refers to the host's own button state, so presses and releases build on each other
// from one command to the next.
struct StepContext {
    pc::Machine& machine;
    const ScriptCommand& command;
    std::size_t step;
    uint16_t& buttons;
};

// Script positions are screen pixels in graphics mode, 1-based cells in text mode.
void movePointer(pc::Machine& machine, int x, int y) {
    if (pc::VideoCard::of(machine).graphicsMode()) {
        pc::MouseDriver::of(machine).hostMoveToPixel(x, y);
    } else {
        // A text position is clamped to the 80x25 screen: x=0 becomes column index 0, and x=80,
        // y=25 becomes driver units (632, 192).
        const int column = std::clamp(x, 1, 80) - 1;
        const int row = std::clamp(y, 1, 25) - 1;
        pc::MouseDriver::of(machine).hostMoveTo(column * kDriverUnitsPerCell, row * kDriverUnitsPerCell);
    }
}

// The pointer is moved first, so the button change happens at the command's position.
void setButtons(StepContext& c, uint16_t buttons) {
    c.buttons = buttons;
    movePointer(c.machine, c.command.x, c.command.y);
    pc::MouseDriver::of(c.machine).hostSetButtons(buttons);
}

bool stepMove(StepContext& c) {
    movePointer(c.machine, c.command.x, c.command.y);
    return true;
}
bool stepPress(StepContext& c) {
    // Bits are added to those already held: holding 1 and pressing 2 gives 3.
    setButtons(c, uint16_t(c.buttons | c.command.buttons));
    return true;
}
bool stepRelease(StepContext& c) {
    setButtons(c, uint16_t(c.buttons & ~c.command.buttons));
    return true;
}
// A click takes two steps. Step 0 presses and returns false, so the command stays current. The
// next input step, held back until a later poll, releases and completes it.
bool stepClick(StepContext& c) { return c.step == 0 ? (stepPress(c), false) : stepRelease(c); }
// Key, type and run: one key (make and break) per poll.
bool stepKeys(StepContext& c) {
    // One stroke per step: with three keys, steps 0, 1 and 2 send them, and the command completes
    // at step 2 because 3 >= 3.
    pc::Keyboard::of(c.machine).hostKeyStroke(c.command.keys[c.step]);
    return c.step + 1 >= c.command.keys.size();
}
bool stepWait(StepContext& c) {
    c.machine.advance(c.command.milliseconds);
    return true;
}
bool stepSnapshot(StepContext& c) {
    writeSnapshot(c.machine, c.command.target);
    return true;
}
bool stepDump(StepContext& c) {
    writeScreenDump(c.machine, c.command.target);
    return true;
}
bool stepText(StepContext& c) {
    writeTextScreen(c.machine, c.command.target);
    return true;
}

// Indexed by ScriptOp.
constexpr std::array<bool (*)(StepContext&), 11> kSteps = {
    stepKeys,   // Run
    stepMove,   // Move
    stepPress,  // Press
    stepRelease, stepClick,
    stepKeys,  // Key
    stepKeys,  // Type
    stepWait,    stepSnapshot, stepDump, stepText,
};
// Ties the table's length to the last enumerator, so a new op added after Text without a step
// fails to compile.
static_assert(std::size_t(ScriptOp::Text) + 1 == kSteps.size());

}  // namespace

ScriptHost::ScriptHost(Script script, ConsoleMirror& console) : script_(std::move(script)), console_(console) {}

bool ScriptHost::carryOut(pc::Machine& machine, const ScriptCommand& command, std::size_t step) {
    StepContext context{machine, command, step, buttons_};
    return kSteps[std::size_t(command.op)](context);
}

void ScriptHost::inputPoll(pc::Machine& machine, pc::PollKind) {
    machine.advance(kPollMilliseconds);
    ++polls_;
    // An empty or used-up script halts here, even when the program polls before any command has
    // run.
    if (next_ >= script_.commands.size()) throw pc::MachineHalt{3, "script ended while waiting for input"};
    const ScriptCommand& command = script_.commands[next_];
    if (command.isInput()) {
        // Example: an input step carried out at poll 5 sets inputPoll_ to 5. Poll 6 only returns
        // (6 <= 6), and poll 7 may carry out the next input step. Waits and outputs are never held
        // back and leave inputPoll_ unchanged.
        if (inputPoll_ && polls_ <= *inputPoll_ + 1) return;  // the program has not looked since
        inputPoll_ = polls_;
    }
    if (carryOut(machine, command, step_)) {
        ++next_;
        step_ = 0;
    } else {
        ++step_;
    }
}

void ScriptHost::delay(pc::Machine& machine, uint32_t milliseconds) { machine.advance(milliseconds); }

void ScriptHost::consoleOutput(int stream, std::span<const uint8_t> bytes) { console_.write(stream, bytes); }

void ScriptHost::finish(pc::Machine& machine) {
    // Input commands are skipped, and outputs run with step 0. next_ ends at the command count, so
    // commandsLeft() becomes 0.
    for (; next_ < script_.commands.size(); ++next_) {
        const ScriptCommand& command = script_.commands[next_];
        if (command.isOutput()) carryOut(machine, command, 0);
    }
    step_ = 0;
}

}  // namespace host
