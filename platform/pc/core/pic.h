// The 8259 interrupt controller, as far as the PC's programs use it: request
// and in-service bits for the eight lines (IRQ0 timer, IRQ1 keyboard), the mask
// register on port 21h, and the non-specific end-of-interrupt on port 20h.
#pragma once

#include <cstdint>

namespace pc {

class Machine;

class InterruptController {
public:
    explicit InterruptController(Machine& machine);
    void reset();

    void raise(int irq);
    // The request that may be delivered now: the lowest-numbered requested,
    // unmasked line with no line of equal or higher priority in service; -1 if none.
    int nextDeliverable() const;
    void beginService(int irq);
    void endOfInterrupt();  // clears the highest-priority in-service bit

    bool requested(int irq) const { return (request_ >> irq) & 1; }
    bool inService(int irq) const { return (service_ >> irq) & 1; }

private:
    uint8_t request_ = 0;
    uint8_t service_ = 0;
    uint8_t mask_ = 0;
};

}  // namespace pc
