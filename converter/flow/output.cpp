#include "converter/flow/output.h"

#include "converter/ansi/scan.h"
#include "platform/gfx/graphics.h"

namespace quilton {

namespace {

constexpr char kOpening[] = "\x1b[0m\x1b[2J";
constexpr char kFinalMessage[] = "\n            QUIL.ANS file created.      Thanks for using Quilton!";

}  // namespace

void WriteAndShowOutput(Quilton& q) {
    q.ui.RestoreStrip();
    auto file = q.services.CreateTextFile("QUIL.ANS");
    if (!file) {
        q.ui.graphics.closegraph();
        q.services.ErrorPrint("QUILTON: QUIL.ANS cannot be created.\n");
        q.services.Exit(1);
    }
    file->write(kOpening);
    ConvertPicture(q.services.Screen(), q.templates, q.ShadeMode, q.writer, *file);
    const bool written = file->close();
    q.ui.graphics.closegraph();
    if (!written) {
        // A half-written picture would look like a finished one: take it away.
        q.services.RemoveFile("QUIL.ANS");
        q.services.ErrorPrint(
            "QUILTON: QUIL.ANS could not be written completely (disk full or write error); "
            "nothing was kept.\n");
        q.services.Exit(1);
    }
    q.services.System("TYPE QUIL.ANS");
    q.services.TextColour(7);
    q.services.Print(kFinalMessage);
    q.services.Exit(0);
}

}  // namespace quilton
