// quilton: the converter for people. A virtual PC in a window with drive C:
// on the current folder runs QUILTON and exits with its status; arguments
// are ignored, but for --version.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "common/version.h"
#include "platform/host/console_mirror.h"
#include "platform/host/printable_text.h"
#include "platform/host/window_host.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/dos.h"
#include "programs/machine_setup.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("quilton %s\n", std::string(common::kVersion).c_str());
        return 0;
    }
    host::ConsoleMirror console(host::localeIsUtf8());
    std::unique_ptr<host::WindowHost> window;
    try {
        window = std::make_unique<host::WindowHost>(host::WindowOptions::fromEnvironment("QUILTON"), console);
    } catch (const host::NoDisplay& reason) {
        std::fprintf(stderr,
                     "quilton: no display available (%s); run it in a graphical session, or use quilpc --headless "
                     "for scripts\n",
                     host::printableExcerpt(reason.what(), 200).c_str());
        return 2;
    }
    return programs::runGuarded("quilton", console, [&] {
        pc::PersonalComputer machine({}, window.get());
        pc::Dos::of(machine).mapDrive('C', std::filesystem::current_path());
        programs::registerPrograms(machine);
        const int status = pc::Dos::of(machine).runCommand("QUILTON");
        window->holdFinalScreen(machine);
        return status;
    });
}
