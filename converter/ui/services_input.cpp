// The mouse driver, mouse detection, the DOS keyboard and the wait.
#include "converter/ui/services.h"
#include "platform/pc/calls/int21.h"
#include "platform/pc/calls/int33.h"
#include "platform/pc/core/machine.h"

namespace quilton {

// Keeps references only, so the machine, graphics layer and runtime must outlive these services;
// transfer is the far buffer that the palette block calls stage through.
Services::Services(pc::Machine& machine, gfx::Graphics& graphics, pc::Runtime& runtime, pc::FarPtr transfer)
    : machine_(machine), graphics_(graphics), runtime_(runtime), transfer_(transfer) {}

// Sends the function in AX and the three in-out values in BX, CX and DX, then writes back BX as
// the button word, DX as y and CX halved as x, so a returned CX of 638 gives x 319.
void Services::MouseCall(int16_t function, int16_t* buttons, int16_t* x, int16_t* y) {
    const pc::int33::MouseRegisters r =
        pc::int33::call(machine_, {uint16_t(function), uint16_t(*buttons), uint16_t(*x), uint16_t(*y)});
    *buttons = int16_t(r.bx);
    *x = int16_t(r.cx >> 1);
    *y = int16_t(r.dx);
}

// Functions 4, 7 and 8 take their two values in CX and DX and return nothing.
void Services::MouseSetPair(int16_t function, int16_t cx, int16_t dx) {
    pc::int33::call(machine_, {uint16_t(function), 0, uint16_t(cx), uint16_t(dx)});
}

void Services::MouseSetPosition(int16_t x, int16_t y) { MouseSetPair(4, x, y); }

void Services::MouseSetHorizontalRange(int16_t minimum, int16_t maximum) { MouseSetPair(7, minimum, maximum); }

void Services::MouseSetVerticalRange(int16_t minimum, int16_t maximum) { MouseSetPair(8, minimum, maximum); }

// Interrupt 0x33 counts as absent when its vector is null or its first byte is an IRET, a handler
// that returns at once.
int16_t Services::MousePresent() {
    const pc::FarPtr vector = pc::int21::getVector(machine_, 0x33);
    if (vector.isNull()) return 0;
    if (machine_.memory().read8(vector) == pc::kIretOpcode) return 0;
    return 1;
}

bool Services::KeyWaiting() { return pc::int21::keyWaiting(machine_); }

uint8_t Services::ReadKey() { return pc::int21::readKeyNoEcho(machine_); }

void Services::Wait(uint32_t milliseconds) { machine_.delay(milliseconds); }

}  // namespace quilton
