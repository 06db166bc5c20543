/*
 * Appends a handler name to a fault's message, only the first time, ignoring empty names.
 */
#include "platform/pc/core/faults.h"

namespace pc {

void MachineFault::locate(std::string_view handler) {
    if (located_ || handler.empty()) return;
    located_ = true;
    message_ += " (in ";
    message_ += handler;
    message_ += ")";
}

}  // namespace pc
