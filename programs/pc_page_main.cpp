// The PC page's program: the virtual PC at the C:\> prompt on the page's
// canvas, drive C: the folder /C, which the page keeps in the browser's
// IndexedDB. EXIT starts the PC afresh; a machine fault is shown on the page,
// which offers a restart.
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <exception>
#include <string>

#include "platform/browser/browser_host.h"
#include "platform/pc/core/faults.h"
#include "platform/pc/dos/dos.h"
#include "programs/machine_setup.h"

namespace {

constexpr const char* kDriveFolder = "/C";

// clang-format off
EM_JS(void, quilKeyboardWait, (), {
    if (Module.onKeyboardWait) Module.onKeyboardWait();
});

EM_JS(void, quilStopped, (const char* reason), {
    if (Module.onStopped) Module.onStopped(UTF8ToString(reason));
});
// clang-format on

host::BrowserHost* shownHost = nullptr;

}  // namespace

// The host's input polls so far, for the page.
extern "C" EMSCRIPTEN_KEEPALIVE double quilpcPolls() { return shownHost ? double(shownHost->polls()) : 0; }

int main() {
    // Files are made as on any Unix host: readable and writable by their
    // owner (emscripten starts with a mask that gives them no rights at all).
    ::umask(022);
    host::BrowserHost browser([] { quilKeyboardWait(); });
    shownHost = &browser;
    try {
        for (;;) {
            pc::PersonalComputer machine({}, &browser);
            pc::Dos::of(machine).mapDrive('C', kDriveFolder);
            programs::registerPrograms(machine);
            pc::Dos::of(machine).runShell();
        }
    } catch (const pc::MachineFault& fault) {
        quilStopped((std::string("machine fault: ") + fault.what()).c_str());
    } catch (const pc::MachineHalt& halt) {
        quilStopped(halt.reason.c_str());
    } catch (const std::exception& error) {
        quilStopped(error.what());
    }
    return 0;
}
