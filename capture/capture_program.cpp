/*
 * Handles QUILCAP's start-up. It loads the program image into its code segment and stores its own
 * path there, then either passes a command to a copy that is already resident or installs itself.
 * When a resident copy is found, an argument QUIT, RESTART or WAIT becomes a request delivered
 * through that copy's interrupt vector; anything else only prints a notice, and the program
 * returns 0. Otherwise it prints what it will create, stores the capture and temporary paths in
 * the segment, gives the runtime's memory back and goes resident.
 */
#include "capture/capture_program.h"

#include <string>
#include <string_view>

#include "capture/program_path.h"
#include "capture/resident_kernel.h"
#include "capture/resident_layout.h"
#include "platform/pc/calls/dos_text.h"
#include "platform/pc/calls/environment_view.h"
#include "platform/pc/calls/int21.h"
#include "platform/pc/calls/psp_view.h"
#include "platform/pc/calls/user_interrupt.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/crt/runtime.h"

namespace quilcap {

namespace {

constexpr std::string_view kAlreadyResident = "\r\nQUILCAP already RESIDENT!  Press CTRL-T in 320x200x256 mode.\r\n";
constexpr std::string_view kRemoved = "\r\nQUILCAP now REMOVED!\r\n";
constexpr const char* kInstalled = "QUILCAP.EXE TSR now INSTALLED!\n";
constexpr const char* kPressHotKey = "Press CTRL-T in 320x200x256 graphics mode to save QUILTON image.\n";
constexpr const char* kWillCreate = "QUILCAP.EXE will create:\n %s\n %s\n";
constexpr uint16_t kStandardOutput = 1;

// Straight to the standard-output handle: unbuffered and untranslated.
void WriteToHandle(pc::Machine& machine, uint16_t segment, std::string_view text) {
    const pc::FarPtr buffer{segment, layout::kMessage};
    // Text longer than the message buffer is cut to kMessageBytes. It is copied into the segment
    // so the DOS write can read it from there.
    const size_t length = std::min<size_t>(text.size(), layout::kMessageBytes);
    for (size_t i = 0; i < length; ++i) machine.memory().write8(buffer + uint16_t(i), uint8_t(text[i]));
    pc::int21::writeFile(machine, kStandardOutput, buffer, uint16_t(length));
}

// The path DOS recorded behind the environment strings (DOS 3.0 and later).
std::string OwnPath(pc::Machine& machine, uint16_t psp) {
    // DOS versions before 3 record no path, so an empty string is returned.
    if (pc::int21::dosVersion(machine).major < 3) return {};
    const uint16_t environment = pc::PspView(machine.memory(), psp).environment();
    return pc::EnvironmentView(machine.memory(), environment).programPath();
}

void StorePath(pc::Machine& machine, uint16_t segment, uint16_t offset, std::string_view path) {
    // The path is cut to kPathBytes - 1 characters so that the terminating zero still fits.
    pc::writeAsciz(machine.memory(), pc::FarPtr{segment, offset}, path.substr(0, layout::kPathBytes - 1));
}

uint16_t RequestFor(std::string_view argument) {
    if (CommandWordEquals(argument, "QUIT")) return kRequestRemove;
    if (CommandWordEquals(argument, "RESTART")) return kRequestHotKeyOn;
    if (CommandWordEquals(argument, "WAIT")) return kRequestHotKeyOff;
    // Zero means no request: any other word, like no argument at all, leads to the
    // already-resident notice.
    return 0;
}

}  // namespace

int QuilcapMain(pc::Machine& machine, const pc::ProgramContext& context) {
    pc::Runtime runtime(machine);
    const uint16_t segment = context.codeSegment;
    LoadProgramImage(machine, segment);
    const std::string programPath = FittedProgramPath(OwnPath(machine, context.psp));
    StorePath(machine, segment, layout::kProgramPath, programPath);

    // FindResidentCopy gives 0 when no copy is resident, and otherwise the vector to call.
    if (const uint8_t vector = FindResidentCopy(machine, segment); vector != 0) {
        const uint16_t request = context.args.empty() ? 0 : RequestFor(context.args[0]);
        // Only QUIT prints a message, and it prints before the request is delivered. RESTART and
        // WAIT are passed on silently.
        if (request == kRequestRemove) WriteToHandle(machine, segment, kRemoved);
        if (request != 0) {
            pc::callUserInterrupt(machine, vector, request);
        } else {
            WriteToHandle(machine, segment, kAlreadyResident);
        }
        // When a copy is already resident, this run ends here and does not go resident itself.
        return 0;
    }

    runtime.printf("%s", kInstalled);
    runtime.printf("%s", kPressHotKey);
    const std::string scrPath = CapturePath(programPath, ".SCR");
    const std::string palPath = CapturePath(programPath, ".PAL");
    // All four paths are written into the segment that stays resident, next to the program path
    // stored earlier.
    StorePath(machine, segment, layout::kScrPath, scrPath);
    StorePath(machine, segment, layout::kPalPath, palPath);
    StorePath(machine, segment, layout::kScrTemporaryPath, PathBesideProgram(programPath, "QUILSCR", ".$$$"));
    StorePath(machine, segment, layout::kPalTemporaryPath, PathBesideProgram(programPath, "QUILPAL", ".$$$"));
    runtime.printf(kWillCreate, scrPath.c_str(), palPath.c_str());
    // What stays resident is the program's own block: the runtime's goes back
    // to DOS, after what standard output holds (a file, which no line end empties).
    const pc::FarPtr divideErrorAtStart = runtime.divideErrorVectorAtStart();
    runtime.giveBackMemory();
    GoResident(machine, segment, divideErrorAtStart);
}

}  // namespace quilcap
