// INT 21h functions about the machine and DOS itself: 25h/35h interrupt
// vectors, 30h version, 33h Ctrl-Break checking, 34h the InDOS address.

#include "platform/pc/core/machine.h"
#include "platform/pc/dos/private/kernel.h"

namespace pc {

namespace {

constexpr uint8_t kBootDrive = 3;  // C:, counted from 1

void setVector(DosKernel& k, Registers& r) { k.machine.setVector(r.al(), FarPtr{r.ds, r.dx}); }  // 25h

void getVector(DosKernel& k, Registers& r) {  // 35h
    const FarPtr vector = k.machine.vector(r.al());
    r.es = vector.segment;
    r.bx = vector.offset;
}

void version(DosKernel& k, Registers& r) {  // 30h
    r.setAL(k.machine.settings().dosMajor);
    r.setAH(k.machine.settings().dosMinor);
    r.bx = 0;
    r.cx = 0;
}

void breakState(DosKernel& k, Registers& r) {  // 33h: AL 0 get, 1 set, 5 boot drive, 6 true version
    switch (r.al()) {
        case 0x00: r.setDL(k.data.breakFlag()); return;
        case 0x01: k.data.setBreakFlag(r.dl()); return;
        case 0x05: r.setDL(kBootDrive); return;
        case 0x06:
            r.bx = uint16_t(k.machine.settings().dosMajor | (k.machine.settings().dosMinor << 8));
            r.dx = 0;
            return;
        default: r.setAL(0xFF);
    }
}

void inDosAddress(DosKernel& k, Registers& r) {  // 34h
    const FarPtr at = k.data.inDosAddress();
    r.es = at.segment;
    r.bx = at.offset;
}

}  // namespace

void addVectorServices(DosServiceTable& table) {
    table[0x25] = setVector;
    table[0x30] = version;
    table[0x33] = breakState;
    table[0x34] = inDosAddress;
    table[0x35] = getVector;
}

}  // namespace pc
