// INT 21h drive, folder, search and system functions: 0Eh, 19h, 1Ah, 25h,
// 2Fh, 30h, 33h, 34h, 35h, 36h, 3Bh, 47h, 4Eh, 4Fh, 52h.
#include "platform/pc/calls/dos_text.h"
#include "platform/pc/calls/int21.h"
#include "platform/pc/core/machine.h"

namespace pc::int21 {

namespace {

// The same rule as the file calls: AX is the error only when carry is set.
DosStatus status(const Registers& r) { return DosStatus{r.carry() ? r.ax : uint16_t(0)}; }

// 47h writes at most 64 bytes, so the read is capped there even if no terminator is found.
constexpr size_t kFolderBytes = 64;

}  // namespace

uint8_t selectDrive(Machine& machine, uint8_t drive) {
    Registers r;
    r.setAH(0x0E);
    r.setDL(drive);
    // AL is the number of drives, not the drive that was selected. A bad drive number is not
    // reported here.
    return call(machine, r).al();
}

uint8_t currentDrive(Machine& machine) {
    Registers r;
    r.setAH(0x19);
    return call(machine, r).al();
}

void setDta(Machine& machine, FarPtr dta) {
    Registers r;
    r.setAH(0x1A);
    r.ds = dta.segment;
    r.dx = dta.offset;
    call(machine, r);
}

FarPtr getDta(Machine& machine) {
    Registers r;
    r.setAH(0x2F);
    r = call(machine, r);
    return FarPtr{r.es, r.bx};
}

DiskSpace diskFreeSpace(Machine& machine, uint8_t drive) {
    Registers r;
    r.setAH(0x36);
    r.setDL(drive);
    r = call(machine, r);
    // AX = FFFFh means no such drive, which returns a default DiskSpace whose valid is false.
    if (r.ax == 0xFFFF) return {};
    // Register order: AX sectors per cluster, BX free clusters, CX bytes per sector, DX total
    // clusters.
    return DiskSpace{true, r.ax, r.bx, r.cx, r.dx};
}

DosStatus changeDirectory(Machine& machine, FarPtr path) {
    Registers r;
    r.setAH(0x3B);
    r.ds = path.segment;
    r.dx = path.offset;
    return status(call(machine, r));
}

DosResult<std::string> currentDirectory(Machine& machine, uint8_t drive, FarPtr buffer) {
    Registers r;
    r.setAH(0x47);
    r.setDL(drive);
    r.ds = buffer.segment;
    r.si = buffer.offset;
    r = call(machine, r);
    DosResult<std::string> out;
    out.error = status(r).error;
    // The buffer is read only on success. On error the value stays empty.
    if (out.ok()) out.value = readAsciz(machine.memory(), buffer, kFolderBytes);
    return out;
}

DosStatus findFirst(Machine& machine, FarPtr pattern, uint16_t attributes) {
    Registers r;
    r.setAH(0x4E);
    r.cx = attributes;
    r.ds = pattern.segment;
    r.dx = pattern.offset;
    // Matches are written to the current DTA, so setDta must come before findFirst. findNext
    // continues from the search state left in that same DTA.
    return status(call(machine, r));
}

DosStatus findNext(Machine& machine) {
    Registers r;
    r.setAH(0x4F);
    return status(call(machine, r));
}

void setVector(Machine& machine, uint8_t number, FarPtr handler) {
    Registers r;
    r.setAH(0x25);
    r.setAL(number);
    r.ds = handler.segment;
    r.dx = handler.offset;
    call(machine, r);
}

FarPtr getVector(Machine& machine, uint8_t number) {
    Registers r;
    r.setAH(0x35);
    r.setAL(number);
    r = call(machine, r);
    // ES:BX is the handler's address.
    return FarPtr{r.es, r.bx};
}

uint8_t getBreakChecking(Machine& machine) {
    Registers r;
    r.ax = 0x3300;
    // The current setting comes back in DL.
    return call(machine, r).dl();
}

void setBreakChecking(Machine& machine, uint8_t on) {
    Registers r;
    r.ax = 0x3301;
    r.setDL(on);
    call(machine, r);
}

DosVersion dosVersion(Machine& machine) {
    Registers r;
    r.setAH(0x30);
    r = call(machine, r);
    // AL holds the major version and AH the minor.
    return DosVersion{r.al(), r.ah()};
}

FarPtr inDosAddress(Machine& machine) {
    Registers r;
    r.setAH(0x34);
    r = call(machine, r);
    return FarPtr{r.es, r.bx};
}

FarPtr listOfLists(Machine& machine) {
    Registers r;
    r.setAH(0x52);
    r = call(machine, r);
    return FarPtr{r.es, r.bx};
}

uint16_t firstMemoryBlock(Machine& machine) {
    const FarPtr lists = listOfLists(machine);
    // The word two bytes below the list is read within the same segment. The subtraction is done
    // in 16 bits, so an offset below 2 wraps to the top of that segment.
    return machine.memory().read16(FarPtr{lists.segment, uint16_t(lists.offset - 2)});
}

}  // namespace pc::int21
