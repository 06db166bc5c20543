/*
 * Runs QUILTON's stages in a fixed order over one Quilton object. Start-up checks run on the text
 * screen, then the picture backup is sized, and graphics and the picture are loaded. The Color,
 * Scale, Filter and Paint stages follow, and the Scan bar then either quits or writes QUIL.ANS.
 * The order matters: CommitPicture needs BackupImage sized before ReductionAndFirstBackup runs.
 */
#include "converter/flow/quilton_program.h"

#include <new>

#include "converter/engine/picture/paint_shapes.h"
#include "converter/flow/output.h"
#include "converter/flow/picture_loading.h"
#include "converter/flow/stage_bars.h"
#include "converter/flow/startup.h"
#include "converter/tools/selection.h"
#include "platform/gfx/graphics.h"
#include "platform/pc/crt/runtime.h"

namespace quilton {

namespace {

// Offset of the palette transfer buffer inside the program's own segment.
constexpr uint16_t kTransferOffset = 0x0100;

// ColorBar returns 3 for Next, which falls to default and leaves the loop.
void ColorStage(Quilton& q) {
    for (;;) {
        switch (ColorBar(q)) {
            case 0: Boost(q.ui, q.colour); break;
            case 1: ApplyThresh(q.ui, q.colour); break;
            case 2: ApplyMono(q.ui, q.colour); break;
            default: return;
        }
    }
}

// The shown palette is loaded and then read back, so WorkPalette holds the register values the
// reduction and later filters work from.
void ReductionAndFirstBackup(Quilton& q) {
    q.services.LoadPalette(q.colour.ShownPalette);
    q.services.ReadPalette(q.colour.WorkPalette);
    q.ui.RestoreStrip();
    // The reduction runs with the strip restored and saves the strip after it. CommitPicture then
    // makes the result the first backup that a No in Keep Changes returns to.
    ReduceToBaseColours(q.ui, q.colour);
    q.ui.SaveStrip();
    CommitPicture(q);
}

void BoxStep(Quilton& q) {
    q.ui.RestoreStrip();
    SelectRegion(q.ui, q.box, q.SelectionCancelled);
    // A cancelled selection paints nothing and clears the flag for the next selection.
    if (q.SelectionCancelled == 1) {
        q.SelectionCancelled = 0;
    } else {
        engine::PaintBox(q.services.Screen(), q.box, uint8_t(q.CurrentColour));
    }
    q.ui.SaveStrip();
}

void PaintStage(Quilton& q) {
    for (;;) {
        switch (PaintBar(q)) {
            case 0: PickColour(q.ui, q.CurrentColour); break;
            case 1:
                FillTool(q.ui, q.CurrentColour, q.fill);
                KeepChanges(q);
                break;
            case 2: BoxStep(q); break;
            case 3:
                q.ui.RestoreStrip();
                LineTool(q.ui, q.CurrentColour);
                q.ui.SaveStrip();
                break;
            default: return;
        }
    }
}

}  // namespace

int RunQuilton(Quilton& q) {
    StartUp(q);

    try {
        // Sized once to the whole screen: CommitPicture and RestorePicture copy screen-sized
        // ranges into and out of it.
        q.BackupImage.assign(q.services.Screen().size(), 0);
    } catch (const std::bad_alloc&) {
        q.services.ErrorPrint("QUILTON: not enough memory for the picture backup.\n");
        q.services.Exit(1);
    }
    engine::InitCellTemplates(q.templates);
    OpenGraphics(q);
    LoadPicture(q);

    ColorStage(q);
    ReductionAndFirstBackup(q);
    ScaleBar(q);
    FilterBar(q);
    PaintStage(q);

    // 2 is Quit: graphics mode is left and the program ends with status 0, leaving any QUIL.ANS
    // untouched.
    if (ScanBar(q) == 2) {
        q.ui.graphics.closegraph();
        q.services.Exit(0);
    }
    WriteAndShowOutput(q);
}

int QuiltonMain(pc::Machine& machine, const pc::ProgramContext& context) {
    pc::Runtime runtime(machine);
    gfx::Graphics graphics(machine);
    Services services(machine, graphics, runtime, pc::FarPtr{context.codeSegment, kTransferOffset});
    Quilton q(services);
    return RunQuilton(q);
}

}  // namespace quilton
