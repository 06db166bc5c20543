/*
 * Reads the resident and peak resident sizes from the process's status file, and restarts the peak
 * by writing to the clear_refs file.
 */
#include "tests/support/memory_use.h"

#include <fstream>
#include <string>

namespace quiltest {

namespace {

long StatusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    return 0;
}

}  // namespace

void RestartMemoryPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
long ResidentKilobytes() { return StatusKilobytes("VmRSS:"); }
long PeakResidentKilobytes() { return StatusKilobytes("VmHWM:"); }

}  // namespace quiltest
