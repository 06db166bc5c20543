// The ways a run on the virtual PC ends other than by returning.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace pc {

// Something a real PC would have crashed or hung on (an interrupt vector that
// points nowhere, say). Ends the whole run with a clear message, which names
// the handler that was running when it happened ("INT 21h AH=3Dh", a
// program's hook).
class MachineFault : public std::exception {
public:
    explicit MachineFault(std::string message) : message_(std::move(message)) {}

    const char* what() const noexcept override { return message_.c_str(); }
    // Adds where it happened, once: the innermost handler names it.
    void locate(std::string_view handler);
    bool located() const { return located_; }

private:
    std::string message_;
    bool located_ = false;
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
