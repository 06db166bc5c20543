// What both executables do around a run on the virtual PC: register the
// system's programs with DOS, and turn the ways a run ends into an exit
// status with a message on standard error.
#pragma once

#include <functional>
#include <string_view>

namespace pc {
class Machine;
}

namespace programs {

// The command interpreter as C:\COMMAND.COM and QUILTON as C:\QUILTON.EXE.
void registerPrograms(pc::Machine& machine);

// Exit status for a machine fault (a vector into nowhere, a failing host file).
inline constexpr int kFaultStatus = 70;

// Runs `run` and returns its status. A halt (window closed, script used up)
// prints its reason and returns its status; a machine fault prints
// "EXECUTABLE: machine fault: ..." and returns kFaultStatus.
int runGuarded(std::string_view executable, const std::function<int()>& run);

}  // namespace programs
