// The headless host: input comes from a script, time is virtual, and pictures
// of the screen are written on request. An input poll of the program carries
// out at most one step of the script: a move, a press, a key, one character
// of typed text, a wait, an output command. Like a person, who is always
// slower than a polling loop, an input step is held back until the program
// has polled once more after the poll that carried out the previous input
// step, so a loop that waits for the buttons to come up before it waits for a
// press sees both states (a click is a press, an idle poll, a release). When
// the script is used up while a program polls, the run halts with status 3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/host/console_mirror.h"
#include "platform/host/script.h"
#include "platform/pc/core/host.h"

namespace host {

class ScriptHost final : public pc::Host {
public:
    ScriptHost(Script script, ConsoleMirror& console);

    void inputPoll(pc::Machine& machine, pc::PollKind kind) override;
    void delay(pc::Machine& machine, uint32_t milliseconds) override;
    void consoleOutput(int stream, std::span<const uint8_t> bytes) override;

    // Called once the program has ended: output commands still left run on
    // the final screen; input still left is ignored.
    void finish(pc::Machine& machine);

    const pc::MachineSettings& settings() const { return script_.settings; }
    std::size_t commandsLeft() const { return script_.commands.size() - next_; }

private:
    // One step of a command; true when the command is complete.
    bool carryOut(pc::Machine& machine, const ScriptCommand& command, std::size_t step);

    Script script_;
    ConsoleMirror& console_;
    std::size_t next_ = 0;  // the command being carried out
    std::size_t step_ = 0;  // the step within it (a click's release, a typed character)
    uint16_t buttons_ = 0;
    uint64_t polls_ = 0;
    std::optional<uint64_t> inputPoll_;  // the poll that carried out the last input step
};

}  // namespace host
