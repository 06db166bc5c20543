#include "converter/flow/startup.h"

#include <string>

#include "converter/flow/startup_panel.h"

namespace quilton {

namespace {

constexpr uint8_t kCheckMark = 251;
constexpr int kMarkColumn = 34;

}  // namespace

void FailStartUp(Quilton& q, const char* message) {
    q.io.GotoXY(1, 24);
    q.io.ClrEol();
    q.io.GotoXY(1, 24);
    q.io.ErrorPrint(std::string("ERROR: ") + message + " \n");
    q.io.GotoXY(1, 24);
    q.io.Exit(1);
}

void StartUp(Quilton& q) {
    q.ShadeMode = 1;
    q.io.ShowTextScreen(StartUpPanel());
    q.io.TextColour(15);

    const int16_t adapter = q.ui.services.AdapterClass();
    q.io.GotoXY(kMarkColumn, 16);
    if (adapter != 6) FailStartUp(q, "VGA Graphics Card not detected.");
    q.io.PutCh(kCheckMark);

    const int16_t mouse = q.ui.services.MousePresent();
    q.io.GotoXY(kMarkColumn, 17);
    if (mouse != 1) FailStartUp(q, "Mouse Driver not detected.");
    q.io.PutCh(kCheckMark);

    q.io.GotoXY(kMarkColumn, 19);
    if (!q.io.FileExists("QUILTON.SCR")) FailStartUp(q, "QUILTON.SCR image not found. Use QUILCAP TSR to create.");
    q.io.PutCh(kCheckMark);

    q.io.GotoXY(kMarkColumn, 20);
    if (!q.io.FileExists("QUILTON.PAL")) FailStartUp(q, "QUILTON.PAL palette not found. Use QUILCAP TSR to create.");
    q.io.PutCh(kCheckMark);

    q.io.TextColour(7);
    q.io.GotoXY(79, 25);
    q.io.GetKey();
}

}  // namespace quilton
