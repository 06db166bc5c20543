// The ways a run on the virtual PC ends other than by returning.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pc {

// Something a real PC would have crashed or hung on (an interrupt vector that
// points nowhere, say). Ends the whole run with a clear message.
class MachineFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A program ends (DOS function 4Ch or 31h) from any depth of its own calls;
// the loader that started it catches this.
struct ProgramExit {
    uint8_t status = 0;
    bool keepResident = false;
    uint16_t keepParagraphs = 0;
};

// The host stops the machine as a whole: the window was closed, or the script
// ran out while a program waited for input. Nothing catches it but the executable.
struct MachineHalt {
    int status = 0;
    std::string reason;
};

}  // namespace pc
