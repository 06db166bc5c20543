// What both executables do around a run on the virtual PC: register the
// system's programs with DOS, and turn the ways a run ends into an exit
// status with a message on standard error.
#pragma once

#include <functional>
#include <string_view>

namespace pc {
class Machine;
}
namespace host {
class ConsoleMirror;
}

namespace programs {

// The command interpreter as C:\COMMAND.COM; QUILTON, QUILCAP and SHOW as
// C:\QUILTON.EXE, C:\QUILCAP.EXE and C:\SHOW.EXE.
void registerPrograms(pc::Machine& machine);

// Exit status for a machine fault (a vector into nowhere, a failing host file).
inline constexpr int kFaultStatus = 70;

// Runs `run` and returns its status. However the run ends, the terminal is
// first given back with default colours and at the start of a line; then a
// halt (window closed, script used up) prints its reason and returns its
// status, and a machine fault prints "EXECUTABLE: machine fault: ..." and
// returns kFaultStatus.
int runGuarded(std::string_view executable, host::ConsoleMirror& console, const std::function<int()>& run);

}  // namespace programs
