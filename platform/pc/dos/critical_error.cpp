/*
 * Turns a drive fault recorded on the kernel into a critical-error call before a disk operation,
 * then maps the handler's answer to an outcome. On each pass checkDrive reads the drive's current
 * fault and builds an INT 24h request. It sets the error mode to 1 around the handler call. It
 * then retries, ends the program by throwing ProgramExit, pretends the operation worked, or fails
 * with a DOS error code.
 */
#include "platform/pc/dos/private/critical_error.h"

#include "platform/pc/calls/hook_points.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/private/kernel.h"

namespace pc {

namespace {

// Caps retries so that a handler that keeps answering retry cannot hang the call. After that the
// call fails with the error of the fault as it then stands.
constexpr int kMaxRetries = 64;
constexpr uint8_t kIgnore = 0;
constexpr uint8_t kRetry = 1;
constexpr uint8_t kAbort = 2;
constexpr uint8_t kDataArea = 0x06;  // AH bits 1-2: the error happened in the data area

// NotReady blocks every access, while WriteProtected blocks only writes, so a read from a
// write-protected drive proceeds.
bool faultApplies(DriveFault fault, DiskAccess access) {
    if (fault == DriveFault::NotReady) return true;
    return fault == DriveFault::WriteProtected && access == DiskAccess::Write;
}

}  // namespace

DiskCheck checkDrive(DosKernel& k, int drive, DiskAccess access, bool canPretend) {
    // Drives outside A: to Z: have no fault entry and get the default-constructed DiskCheck.
    if (drive < 0 || drive >= 26) return {};
    for (int attempt = 0; attempt < kMaxRetries; ++attempt) {
        const DriveFault fault = k.driveFaults[size_t(drive)];
        if (!faultApplies(fault, access)) return {};
        const bool writeProtected = fault == DriveFault::WriteProtected;
        const uint16_t error = writeProtected ? dos_error::kAccessDenied : dos_error::kNotReady;

        int24::CriticalError request;
        request.ah = uint8_t(kDataArea | (access == DiskAccess::Write ? 0x01 : 0x00));
        request.al = uint8_t(drive);
        request.di = writeProtected ? 0x0000 : 0x0002;
        request.deviceHeader = k.data.diskDeviceHeader();
        k.data.setErrorMode(1);
        const uint8_t answer = int24::criticalError(k.machine, request);
        k.data.setErrorMode(0);

        if (answer == kRetry) continue;
        if (answer == kAbort) {
            k.abortReason = Termination::CriticalError;
            throw ProgramExit{0, false, 0};
        }
        // Ignore becomes PretendDone only when the caller allows it. Otherwise, and for any answer
        // other than 0, 1 or 2, the call fails.
        if (answer == kIgnore && canPretend) return {DiskCheck::Outcome::PretendDone, 0};
        return {DiskCheck::Outcome::Fail, error};
    }
    return {DiskCheck::Outcome::Fail, k.driveFaults[size_t(drive)] == DriveFault::WriteProtected
                                          ? dos_error::kAccessDenied
                                          : dos_error::kNotReady};
}

}  // namespace pc
