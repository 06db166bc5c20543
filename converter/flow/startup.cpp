#include "converter/flow/startup.h"

#include <string>

#include "converter/flow/startup_panel.h"

namespace quilton {

namespace {

constexpr uint8_t kCheckMark = 251;
constexpr int kMarkColumn = 34;
constexpr uint16_t kPictureBytes = 64000;
constexpr uint16_t kPaletteBytes = 768;

// A picture file that exists but cannot be opened (a folder, no permission)
// or read would load as black and replace an earlier QUIL.ANS; it ends the
// start-up like a missing one.
void CheckReadable(Quilton& q, const char* name, uint16_t size, const std::string& what) {
    switch (q.io.CheckReadable(name, size)) {
        case ProgramIo::ReadCheck::Readable: return;
        case ProgramIo::ReadCheck::CannotOpen:
            FailStartUp(q, (std::string(name) + " " + what + " cannot be opened (a folder, or not readable).").c_str());
        case ProgramIo::ReadCheck::CannotRead:
            FailStartUp(q, (std::string(name) + " " + what + " cannot be read.").c_str());
    }
}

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
    CheckReadable(q, "QUILTON.SCR", kPictureBytes, "image");
    q.io.PutCh(kCheckMark);

    q.io.GotoXY(kMarkColumn, 20);
    if (!q.io.FileExists("QUILTON.PAL")) FailStartUp(q, "QUILTON.PAL palette not found. Use QUILCAP TSR to create.");
    CheckReadable(q, "QUILTON.PAL", kPaletteBytes, "palette");
    q.io.PutCh(kCheckMark);

    q.io.TextColour(7);
    q.io.GotoXY(79, 25);
    q.io.GetKey();
}

}  // namespace quilton
