/*
 * Maps a program's handle numbers to file-table entries through the handle table in the current
 * PSP, where kFreeHandle marks an unused number. Each handle naming an entry holds one reference
 * on it. assign stores no reference itself, so duplicate, forceDuplicate and inherit each add one,
 * while close and closeAll release one.
 */
#include "platform/pc/dos/private/handles.h"

#include "platform/pc/core/machine.h"
#include "platform/pc/dos/private/kernel.h"

namespace pc::dos_handles {

OpenFile* lookup(DosKernel& k, uint16_t handle) {
    const uint8_t entry = k.currentPsp().handle(handle);
    if (entry == PspView::kFreeHandle) return nullptr;
    return k.files.get(entry);
}

bool hasFreeHandle(DosKernel& k) {
    PspView psp = k.currentPsp();
    for (uint16_t number = 0; number < psp.handleCount(); ++number) {
        if (psp.handle(number) == PspView::kFreeHandle) return true;
    }
    return false;
}

// Takes the lowest free number, so after handle 5 is closed the next open gets 5 again; the caller
// owns the reference it stores.
std::optional<uint16_t> assign(DosKernel& k, uint8_t entry) {
    PspView psp = k.currentPsp();
    for (uint16_t number = 0; number < psp.handleCount(); ++number) {
        if (psp.handle(number) == PspView::kFreeHandle) {
            psp.setHandle(number, entry);
            return number;
        }
    }
    return std::nullopt;
}

uint16_t close(DosKernel& k, uint16_t handle) {
    PspView psp = k.currentPsp();
    const uint8_t entry = psp.handle(handle);
    // A number pointing at an emptied table slot counts as invalid and is left unchanged.
    if (entry == PspView::kFreeHandle || k.files.get(entry) == nullptr) return dos_error::kInvalidHandle;
    psp.setHandle(handle, PspView::kFreeHandle);
    k.files.release(entry);
    return 0;
}

DosResult<uint16_t> duplicate(DosKernel& k, uint16_t handle) {
    DosResult<uint16_t> result;
    const uint8_t entry = k.currentPsp().handle(handle);
    if (lookup(k, handle) == nullptr) {
        result.error = dos_error::kInvalidHandle;
        return result;
    }
    const std::optional<uint16_t> copy = assign(k, entry);
    if (!copy) {
        result.error = dos_error::kTooManyHandles;
        return result;
    }
    k.files.addReference(entry);
    result.value = *copy;
    return result;
}

uint16_t forceDuplicate(DosKernel& k, uint16_t handle, uint16_t to) {
    PspView psp = k.currentPsp();
    if (lookup(k, handle) == nullptr || to >= psp.handleCount()) return dos_error::kInvalidHandle;
    const uint8_t entry = psp.handle(handle);
    // Returning here, before `to` is closed, keeps a handle copied onto itself from losing its own
    // reference.
    if (to == handle) return 0;
    if (lookup(k, to) != nullptr) close(k, to);
    psp.setHandle(to, entry);
    k.files.addReference(entry);
    return 0;
}

void closeAll(DosKernel& k, uint16_t pspSegment) {
    PspView psp(k.machine.memory(), pspSegment);
    for (uint16_t number = 0; number < psp.handleCount(); ++number) {
        const uint8_t entry = psp.handle(number);
        if (entry == PspView::kFreeHandle) continue;
        psp.setHandle(number, PspView::kFreeHandle);
        k.files.release(entry);
    }
}

// Only numbers within the child's table are copied, each gaining a reference, so a file stays open
// until parent and child have both closed it.
void inherit(DosKernel& k, uint16_t parentPsp, uint16_t childPsp) {
    PspView parent(k.machine.memory(), parentPsp);
    PspView child(k.machine.memory(), childPsp);
    for (uint16_t number = 0; number < child.handleCount(); ++number) {
        const uint8_t entry = parent.handle(number);
        if (entry == PspView::kFreeHandle || k.files.get(entry) == nullptr) continue;
        child.setHandle(number, entry);
        k.files.addReference(entry);
    }
}

}  // namespace pc::dos_handles
