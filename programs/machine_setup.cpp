// Program registration and the outermost handler of a run.
#include "programs/machine_setup.h"

#include <cstdio>
#include <exception>
#include <string>

#include "capture/capture_program.h"
#include "converter/flow/quilton_program.h"
#include "platform/host/console_mirror.h"
#include "platform/pc/core/faults.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/shell/command_interpreter.h"
#include "programs/show_program.h"

namespace programs {

void registerPrograms(pc::Machine& machine) {
    pc::Dos& dos = pc::Dos::of(machine);
    pc::registerCommandInterpreter(dos);
    dos.registerProgram("QUILTON", quilton::QuiltonMain);
    // QUILCAP alone gets a block size of its own; the other programs are registered without one.
    dos.registerProgram("QUILCAP", quilcap::QuilcapMain, quilcap::kProgramParagraphs);
    dos.registerProgram("SHOW", ShowMain);
}

int runGuarded(std::string_view executable, host::ConsoleMirror& console, const std::function<int()>& run) {
    // The name is copied before the run.
    const std::string name(executable);
    try {
        const int status = run();
        // finish comes first on every path, so any message to standard error starts on a clean
        // line.
        console.finish();
        return status;
    } catch (const pc::MachineHalt& halt) {
        console.finish();
        std::fprintf(stderr, "%s\n", halt.reason.c_str());
        // A halt ends with its own status, not kFaultStatus.
        return halt.status;
    } catch (const pc::MachineFault& fault) {
        console.finish();
        std::fprintf(stderr, "%s: machine fault: %s\n", name.c_str(), fault.what());
        return kFaultStatus;
    } catch (const std::exception& error) {
        console.finish();
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
        return kFaultStatus;
    }
}

}  // namespace programs
