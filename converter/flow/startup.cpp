/*
 * Runs the text-screen start-up. The stored panel is shown, then the adapter, the mouse driver and
 * the two picture files are checked in turn. Each passed check puts a check mark at column 34 of
 * its row. A failure goes to FailStartUp, which prints on row 24 and exits with status 1, so no
 * later check runs. A passed start-up waits for one key before returning.
 */
#include "converter/flow/startup.h"

#include <string>

#include "common/palette_file.h"
#include "common/screen_file.h"
#include "converter/flow/startup_panel.h"

namespace quilton {

namespace {

constexpr uint8_t kCheckMark = 251;
constexpr int kMarkColumn = 34;
// Each check reads as many bytes as the file is meant to hold, so a read error anywhere in that
// range is caught before graphics start.
constexpr auto kPictureBytes = uint16_t(common::kScreenBytes);
constexpr auto kPaletteBytes = uint16_t(common::kPaletteBytes);

// A picture file that exists but cannot be opened (a folder, no permission)
// or read would load as black and replace an earlier QUIL.ANS; it ends the
// start-up like a missing one.
void CheckReadable(Quilton& q, const char* name, uint16_t size, const std::string& what) {
    switch (q.services.CheckReadable(name, size)) {
        case Services::ReadCheck::Readable: return;
        // No break is needed, since FailStartUp never returns.
        case Services::ReadCheck::CannotOpen:
            FailStartUp(q, (std::string(name) + " " + what + " cannot be opened (a folder, or not readable).").c_str());
        case Services::ReadCheck::CannotRead:
            FailStartUp(q, (std::string(name) + " " + what + " cannot be read.").c_str());
    }
}

}  // namespace

void FailStartUp(Quilton& q, const char* message) {
    // Row 24 is cleared first so the message replaces the Press Any Key line. The cursor is moved
    // there again afterwards, so the program ends with the cursor on that row.
    q.services.GotoXY(1, 24);
    q.services.ClrEol();
    q.services.GotoXY(1, 24);
    q.services.ErrorPrint(std::string("ERROR: ") + message + " \n");
    q.services.GotoXY(1, 24);
    q.services.Exit(1);
}

void StartUp(Quilton& q) {
    q.ShadeMode = 1;
    q.services.ShowTextScreen(StartUpPanel());
    q.services.TextColour(15);

    const int16_t adapter = q.services.AdapterClass();
    // Labels start at column 10 and are 23 characters long, ending at column 32, so the mark at
    // column 34 follows one blank after the colon.
    q.services.GotoXY(kMarkColumn, 16);
    if (adapter != adapter_class::VgaColour) FailStartUp(q, "VGA Graphics Card not detected.");
    q.services.PutCh(kCheckMark);

    const int16_t mouse = q.services.MousePresent();
    q.services.GotoXY(kMarkColumn, 17);
    if (mouse != 1) FailStartUp(q, "Mouse Driver not detected.");
    q.services.PutCh(kCheckMark);

    q.services.GotoXY(kMarkColumn, 19);
    if (!q.services.FileExists("QUILTON.SCR"))
        FailStartUp(q, "QUILTON.SCR image not found. Use QUILCAP TSR to create.");
    CheckReadable(q, "QUILTON.SCR", kPictureBytes, "image");
    q.services.PutCh(kCheckMark);

    q.services.GotoXY(kMarkColumn, 20);
    if (!q.services.FileExists("QUILTON.PAL"))
        FailStartUp(q, "QUILTON.PAL palette not found. Use QUILCAP TSR to create.");
    CheckReadable(q, "QUILTON.PAL", kPaletteBytes, "palette");
    q.services.PutCh(kCheckMark);

    q.services.TextColour(7);
    // The cursor is parked at the last cell before the key is read; the key's value is discarded.
    q.services.GotoXY(79, 25);
    q.services.GetKey();
}

}  // namespace quilton
