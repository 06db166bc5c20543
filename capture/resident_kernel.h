// The resident kernel of QUILCAP: it finds an already resident copy behind a
// user vector, hooks the keyboard, disk, timer and idle interrupts and stays
// resident, watches for Ctrl-T, and runs the capture at the first moment DOS
// is not inside a call and no disk call is in progress (or DOS idles in a
// console read), on its own stack, PSP and DTA; on request it removes itself,
// but only while its four hooks are still first in their chains.
//
// A copy is its data segment: every operation works on the PC's memory at
// that segment (KernelState, the paths, the buffers), and every handler is a
// native entry point in that segment, so that nothing of a resident copy
// lives outside its block.
#pragma once

#include <cstdint>

#include "platform/pc/core/memory.h"
#include "platform/pc/core/registers.h"

namespace pc {
class Machine;
}

namespace quilcap {

// What a request asks of the resident copy (the word in AX).
inline constexpr uint16_t kRequestRemove = 1;
inline constexpr uint16_t kRequestHotKeyOn = 2;
inline constexpr uint16_t kRequestHotKeyOff = 3;

// The program's code and initialised data put into its segment, as DOS would
// load them from the executable: the handlers' entry points, the signature,
// KernelState with its configuration and every state field 0.
void LoadProgramImage(pc::Machine& machine, uint16_t segment);

// The user vector (60h..67h) behind which a resident copy takes requests, or
// 0 when there is none; then the first free vector of the range, if any, now
// leads to this copy's HandleRequest and is its RequestVector.
uint8_t FindResidentCopy(pc::Machine& machine, uint16_t segment);

// Hooks the four interrupts and ends the program, keeping KeepParagraphs
// paragraphs; the divide-error vector goes back to what it was before the start.
[[noreturn]] void GoResident(pc::Machine& machine, uint16_t segment, pc::FarPtr divideErrorAtStart);
void LocatePspWords(pc::Machine& machine, uint16_t segment);

// The handlers (each installed at its entry point in the segment).
void HandleRequest(pc::Machine& machine, pc::Registers& r, uint16_t segment);
void KeyboardHook(pc::Machine& machine, pc::Registers& r, uint16_t segment);
void DiskHook(pc::Machine& machine, pc::Registers& r, uint16_t segment);
void TimerHook(pc::Machine& machine, pc::Registers& r, uint16_t segment);
void IdleHook(pc::Machine& machine, pc::Registers& r, uint16_t segment);
void IgnoreCriticalError(pc::Registers& r);

void RunCapture(pc::Machine& machine, uint16_t segment);
void EnterOwnPsp(pc::Machine& machine, uint16_t segment);
void LeaveOwnPsp(pc::Machine& machine, uint16_t segment);
void SafeRemove(pc::Machine& machine, uint16_t segment);
void RemoveResidentCopy(pc::Machine& machine, uint16_t segment);

}  // namespace quilcap
