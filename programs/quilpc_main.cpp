// quilpc: the virtual PC. With a command line it runs that one line and exits
// with its status; without one it shows the C:\> prompt. --headless drives it
// from a script (none: an empty one) instead of a window.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/version.h"
#include "platform/host/console_mirror.h"
#include "platform/host/printable_text.h"
#include "platform/host/script.h"
#include "platform/host/script_host.h"
#include "platform/host/window_host.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/dos.h"
#include "programs/machine_setup.h"
#include "programs/quilpc_help.h"
#include "programs/quilpc_options.h"

namespace {

// Also returned for a script that fails to load and for a missing display, matching status 2 in
// the help's status table.
constexpr int kUsageStatus = 2;

// The usage line follows the message, so the user sees the accepted form right away.
int usageError(const std::string& message) {
    std::fprintf(stderr, "quilpc: %s\n%s\n", message.c_str(), programs::kQuilpcUsage);
    return kUsageStatus;
}

// Drive C: is mapped and the programs are registered before anything runs. An empty command line
// gives the interactive shell; otherwise the one command runs and its status becomes quilpc's
// status.
int runCommandOrShell(pc::Machine& machine, const programs::QuilpcOptions& options) {
    pc::Dos::of(machine).mapDrive('C', options.drive);
    programs::registerPrograms(machine);
    return options.commandLine.empty() ? pc::Dos::of(machine).runShell()
                                       : pc::Dos::of(machine).runCommand(options.commandLine);
}

// Without --script, the default-constructed Script is used, which the help calls an empty script.
// A load error returns 2 before any machine exists.
int runHeadless(const programs::QuilpcOptions& options, host::ConsoleMirror& console) {
    host::Script script;
    if (options.script) {
        common::Result<host::Script> loaded = host::loadScript(*options.script);
        if (!loaded) {
            std::fprintf(stderr, "quilpc: %s\n", loaded.error().message.c_str());
            return kUsageStatus;
        }
        script = std::move(*loaded);
    }
    host::ScriptHost scriptHost(std::move(script), console);
    return programs::runGuarded("quilpc", console, [&] {
        pc::PersonalComputer machine(scriptHost.settings(), &scriptHost);
        const int status = runCommandOrShell(machine, options);
        // Runs after the command returns, while the machine still exists, and before the status is
        // passed back.
        scriptHost.finish(machine);
        return status;
    });
}

// A NoDisplay from the window constructor ends the run with status 2, showing at most 200
// printable characters of its reason.
int runInWindow(const programs::QuilpcOptions& options, host::ConsoleMirror& console) {
    std::unique_ptr<host::WindowHost> window;
    try {
        window = std::make_unique<host::WindowHost>(host::WindowOptions::fromEnvironment("quilpc"), console);
    } catch (const host::NoDisplay& reason) {
        std::fprintf(stderr, "quilpc: no display available (%s); run it in a graphical session, or use --headless\n",
                     host::printableExcerpt(reason.what(), 200).c_str());
        return kUsageStatus;
    }
    return programs::runGuarded("quilpc", console, [&] {
        // The machine gets a raw pointer; the unique_ptr owns the window and outlives this
        // lambda's call.
        pc::PersonalComputer machine({}, window.get());
        const int status = runCommandOrShell(machine, options);
        // A single program's last screen stays, as DOS would leave it; EXIT at the prompt closes at once.
        if (!options.commandLine.empty()) window->holdFinalScreen(machine);
        return status;
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::error_code error;
    const common::Result<programs::QuilpcOptions> parsed =
        programs::parseQuilpcOptions(args, std::filesystem::current_path(error));
    if (!parsed) return usageError(parsed.error().message);
    const programs::QuilpcOptions& options = *parsed;
    // Help and version are checked only after a successful parse, so an unknown option is reported
    // even alongside --help.
    if (options.help) {
        std::fputs(programs::quilpcHelp().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("quilpc %s\n", std::string(common::kVersion).c_str());
        return 0;
    }
    // Built only once help and version are ruled out, and shared by both ways of running.
    host::ConsoleMirror console(host::localeIsUtf8());
    return options.headless ? runHeadless(options, console) : runInWindow(options, console);
}
