// The process's own memory as Linux counts it, for tests that hold an
// operation to a memory ceiling: the peak is started again, the operation
// runs, and the peak beyond where it started is what it cost.
#pragma once

namespace quiltest {

// Starts the peak resident size again from what is resident now.
void RestartMemoryPeak();
// Kilobytes resident now, and the peak since the last restart.
long ResidentKilobytes();
long PeakResidentKilobytes();

}  // namespace quiltest
