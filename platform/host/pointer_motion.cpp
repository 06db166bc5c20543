/*
 * Passes the host pointer to the mouse driver. In graphics mode it asks for the pointer's place in
 * a 320x200 picture; otherwise it asks for the 640x400 text picture and snaps the point to a cell.
 */
#include "platform/host/pointer_motion.h"

#include "platform/pc/bios/mouse.h"
#include "platform/pc/bios/video.h"
#include "platform/pc/core/machine.h"

namespace host {

namespace {

constexpr int kDriverUnitsPerCell = 8;

}  // namespace

void movePointer(pc::Machine& machine, const std::function<PicturePoint(int width, int height)>& toPicture) {
    pc::MouseDriver& mouse = pc::MouseDriver::of(machine);
    if (pc::VideoCard::of(machine).graphicsMode()) {
        const PicturePoint p = toPicture(kGraphicsWidth, kGraphicsHeight);
        mouse.hostMoveToPixel(p.x, p.y);
    } else {
        const PicturePoint p = toPicture(kTextWidth, kTextHeight);
        // Integer division snaps to the cell corner: (100, 50) is cell (12, 3), which is sent as
        // (96, 24).
        mouse.hostMoveTo(p.x / kCellWidth * kDriverUnitsPerCell, p.y / kCellHeight * kDriverUnitsPerCell);
    }
}

}  // namespace host
