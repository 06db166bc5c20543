/*
 * Writes the converted picture as ANSI text and ends the program. The cells are scanned from the
 * screen into a temporary file, and that file replaces QUIL.ANS only after it closes successfully.
 * Graphics mode is then left, the file is typed on the console and the run exits with status 0.
 * Every failure goes through FailOutput, which exits with status 1.
 */
#include "converter/flow/output.h"

#include "converter/engine/cells/scan.h"
#include "converter/engine/output/ansi_text.h"
#include "platform/gfx/graphics.h"

namespace quilton {

namespace {

constexpr char kOutput[] = "QUIL.ANS";
constexpr char kUnfinished[] = "QUILANS.$$$";
constexpr char kFinalMessage[] = "\n            QUIL.ANS file created.      Thanks for using Quilton!";

// closegraph comes first so the error line is printed on the text screen rather than over the
// graphics display.
[[noreturn]] void FailOutput(Quilton& q, const char* message) {
    q.ui.graphics.closegraph();
    q.services.ErrorPrint(message);
    q.services.Exit(1);
}

}  // namespace

void WriteAndShowOutput(Quilton& q) {
    q.ui.RestoreStrip();
    // The picture goes under a name of its own first, and becomes QUIL.ANS
    // only when it is whole: a full disk never costs the earlier QUIL.ANS.
    auto file = q.services.CreateTextFile(kUnfinished);
    if (!file) FailOutput(q, "QUILTON: QUIL.ANS cannot be created.\n");
    engine::writeAnsiText(engine::ScanCells(q.services.Screen(), q.templates, q.ShadeMode), engine::TextLayout{},
                          *file);
    // By the OutputFile contract, close returns false for a failed write during the scan as well
    // as a failed close, so this one check covers a full disk.
    const bool written = file->close();
    if (!written) {
        q.services.RemoveFile(kUnfinished);
        FailOutput(q,
                   "QUILTON: QUIL.ANS could not be written completely (disk full or write error); "
                   "an earlier QUIL.ANS is left as it was.\n");
    }
    // The old file is removed so the rename has a free target; a failed remove, as when there is
    // no earlier QUIL.ANS, is ignored.
    q.services.RemoveFile(kOutput);
    if (!q.services.RenameFile(kUnfinished, kOutput)) {
        q.services.RemoveFile(kUnfinished);
        FailOutput(q, "QUILTON: QUIL.ANS cannot be created.\n");
    }
    q.ui.graphics.closegraph();
    // Lists the finished file through the command interpreter; the return value is not checked.
    q.services.System("TYPE QUIL.ANS");
    q.services.TextColour(7);
    q.services.Print(kFinalMessage);
    q.services.Exit(0);
}

}  // namespace quilton
