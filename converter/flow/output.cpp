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
    auto file = q.io.CreateTextFile("QUIL.ANS");
    if (!file) {
        q.ui.graphics.closegraph();
        q.io.ErrorPrint("QUILTON: QUIL.ANS cannot be created.\n");
        q.io.Exit(1);
    }
    file->write(kOpening);
    ConvertPicture(q.ui.Screen(), q.templates, q.ShadeMode, q.writer, *file);
    const bool written = file->close();
    q.ui.graphics.closegraph();
    if (!written) {
        // A half-written picture would look like a finished one: take it away.
        q.io.RemoveFile("QUIL.ANS");
        q.io.ErrorPrint("QUILTON: QUIL.ANS could not be written completely (disk full or write error); "
                        "nothing was kept.\n");
        q.io.Exit(1);
    }
    q.io.System("TYPE QUIL.ANS");
    q.io.TextColour(7);
    q.io.Print(kFinalMessage);
    q.io.Exit(0);
}

}  // namespace quilton
