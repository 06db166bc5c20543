/*
 * Wires the controller's three bit masks into the machine's port table: port 20h reads the request
 * bits and takes the end-of-interrupt command, and port 21h reads and writes the mask. raise sets
 * a request bit, beginService moves it to in-service, and endOfInterrupt clears the
 * lowest-numbered in-service bit, which is the highest priority.
 */
#include "platform/pc/core/pic.h"

#include "platform/pc/core/machine.h"

namespace pc {

InterruptController::InterruptController(Machine& machine) {
    machine.registerPort(
        0x20, [this] { return request_; },
        [this](uint8_t value) {
            // Only the byte 20h acts; any other value written to port 20h is ignored.
            if (value == 0x20) endOfInterrupt();
        });
    machine.registerPort(
        0x21, [this] { return mask_; }, [this](uint8_t value) { mask_ = value; });
}

void InterruptController::reset() { request_ = service_ = mask_ = 0; }

void InterruptController::raise(int irq) { request_ = uint8_t(request_ | (1u << irq)); }

int InterruptController::nextDeliverable() const {
    for (int irq = 0; irq < 8; ++irq) {
        // Lines are scanned from 0 upward, so the first in-service line blocks itself and every
        // lower-priority line; with IRQ0 in service, a pending unmasked IRQ1 waits.
        if (inService(irq)) return -1;  // this or a higher line is being served
        if (requested(irq) && !((mask_ >> irq) & 1)) return irq;
    }
    return -1;
}

void InterruptController::beginService(int irq) {
    request_ = uint8_t(request_ & ~(1u << irq));
    service_ = uint8_t(service_ | (1u << irq));
}

void InterruptController::endOfInterrupt() {
    for (int irq = 0; irq < 8; ++irq) {
        if (inService(irq)) {
            service_ = uint8_t(service_ & ~(1u << irq));
            return;
        }
    }
}

}  // namespace pc
