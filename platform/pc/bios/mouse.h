// The mouse driver (INT 33h), functions 0, 1, 2, 3, 4, 7 and 8 with the real
// driver's behaviour: in mode 13h horizontal driver units run 0..639 over the
// 320 pixels, a visibility counter (-1 after a reset: hidden; shown at 0),
// ranges that clamp the position, a reset to the centre. Pointer motion from a
// host arrives like real mouse motion and is kept within the current range.
// "No driver" is a machine setting: vector 33h empty, or at an IRET byte.
#pragma once

#include <cstdint>

#include "platform/pc/core/machine.h"

namespace pc {

struct Registers;

class MouseDriver final : public MachinePart {
public:
    explicit MouseDriver(Machine& machine);
    static MouseDriver& of(Machine& machine) { return machine.part<MouseDriver>(); }
    bool installed() const { return installed_; }

    // Function 0: centre, hidden, default ranges (0..639, 0..199), no buttons latched.
    void reset();

    // Host side. Pixel positions are screen pixels of the current mode
    // (text mode: 8 driver units a column and a row).
    void hostMoveToPixel(int x, int y);
    void hostMoveTo(int driverX, int driverY);
    void hostSetButtons(uint16_t buttons);

    // For the host's pointer overlay.
    bool pointerVisible() const { return visibility_ >= 0; }
    int driverX() const { return x_; }
    int driverY() const { return y_; }
    int pixelX() const;
    int pixelY() const;
    uint16_t buttons() const { return buttons_; }

private:
    void int33(Machine& m, Registers& r);
    void clampToRange();
    bool textMode() const;

    // The driver functions, by number (see the table in mouse.cpp).
    void resetFunction(Registers& r);
    void showFunction(Registers& r);
    void hideFunction(Registers& r);
    void statusFunction(Registers& r);
    void setPositionFunction(Registers& r);
    void horizontalRangeFunction(Registers& r);
    void verticalRangeFunction(Registers& r);

    Machine& machine_;
    bool installed_ = false;
    int x_ = 320, y_ = 100;
    int minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
    int visibility_ = -1;
    uint16_t buttons_ = 0;
};

}  // namespace pc
