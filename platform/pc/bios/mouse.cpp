// The mouse driver behind INT 33h. Positions are kept in driver units: in
// mode 13h the horizontal unit is half a pixel (0..639 over 320 pixels), in
// text mode a cell is 8 units each way. The program polls (function 3); each
// poll is where the host feeds motion and buttons in and time passes.

#include "platform/pc/bios/mouse.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/pc/bios/video.h"
#include "platform/pc/core/machine.h"

namespace pc {

namespace {

constexpr int kUnitsPerCell = 8;
constexpr int kUnitsPerGraphicsPixel = 2;

struct MouseFunction {
    uint16_t number;
    void (MouseDriver::*run)(Registers&);
};

}  // namespace

MouseDriver::MouseDriver(Machine& machine) : machine_(machine) {
    switch (machine.settings().mouse) {
        case MachineSettings::Mouse::On:
            installed_ = true;
            machine.setVector(0x33, machine.allocateRomEntry([this](Machine& m, Registers& r) { int33(m, r); },
                                                             "INT 33h mouse driver"));
            break;
        case MachineSettings::Mouse::Iret: machine.setVector(0x33, machine.romIret()); break;
        case MachineSettings::Mouse::Off: machine.setVector(0x33, FarPtr{}); break;
    }
    reset();
}

void MouseDriver::int33(Machine&, Registers& r) {
    static constexpr std::array<MouseFunction, 7> kFunctions{{
        {0, &MouseDriver::resetFunction},
        {1, &MouseDriver::showFunction},
        {2, &MouseDriver::hideFunction},
        {3, &MouseDriver::statusFunction},
        {4, &MouseDriver::setPositionFunction},
        {7, &MouseDriver::horizontalRangeFunction},
        {8, &MouseDriver::verticalRangeFunction},
    }};
    for (const MouseFunction& f : kFunctions) {
        if (f.number == r.ax) {
            (this->*f.run)(r);
            return;
        }
    }
}

void MouseDriver::reset() {
    x_ = 320;
    y_ = 100;
    minX_ = 0;
    maxX_ = 639;
    minY_ = 0;
    maxY_ = 199;
    visibility_ = -1;
}

void MouseDriver::resetFunction(Registers& r) {
    reset();
    r.ax = 0xFFFF;  // driver installed
    r.bx = 2;       // two buttons
}

void MouseDriver::showFunction(Registers&) { visibility_ = std::min(visibility_ + 1, 0); }

void MouseDriver::hideFunction(Registers&) { --visibility_; }

void MouseDriver::statusFunction(Registers& r) {
    // The driver runs with interrupts enabled, so keys and timer ticks that
    // arrive during the poll are served before it returns.
    machine_.sti();
    machine_.inputPoll(PollKind::Mouse);
    r.bx = buttons_;
    r.cx = uint16_t(x_);
    r.dx = uint16_t(y_);
}

void MouseDriver::setPositionFunction(Registers& r) {
    x_ = int16_t(r.cx);
    y_ = int16_t(r.dx);
    clampToRange();
}

void MouseDriver::horizontalRangeFunction(Registers& r) {
    minX_ = int16_t(r.cx);
    maxX_ = int16_t(r.dx);
    if (minX_ > maxX_) std::swap(minX_, maxX_);
    clampToRange();
}

void MouseDriver::verticalRangeFunction(Registers& r) {
    minY_ = int16_t(r.cx);
    maxY_ = int16_t(r.dx);
    if (minY_ > maxY_) std::swap(minY_, maxY_);
    clampToRange();
}

void MouseDriver::clampToRange() {
    x_ = std::clamp(x_, minX_, maxX_);
    y_ = std::clamp(y_, minY_, maxY_);
}

bool MouseDriver::textMode() const { return !VideoCard::of(machine_).graphicsMode(); }

void MouseDriver::hostMoveToPixel(int x, int y) {
    if (textMode()) {
        hostMoveTo(x * kUnitsPerCell, y * kUnitsPerCell);
    } else {
        hostMoveTo(x * kUnitsPerGraphicsPixel, y);
    }
}

void MouseDriver::hostMoveTo(int driverX, int driverY) {
    x_ = driverX;
    y_ = driverY;
    clampToRange();
}

void MouseDriver::hostSetButtons(uint16_t buttons) { buttons_ = buttons; }

int MouseDriver::pixelX() const { return textMode() ? x_ / kUnitsPerCell : x_ / kUnitsPerGraphicsPixel; }

int MouseDriver::pixelY() const { return textMode() ? y_ / kUnitsPerCell : y_; }

}  // namespace pc
