// Set-up, close, result codes and drawing state of the graphics layer. The
// screen is opened and closed through the video BIOS only, as a driver on the
// real machine would, so whatever the adapter model says about modes holds here.
#include "platform/gfx/graphics.h"

#include <cstring>

#include "platform/pc/calls/int10.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/core/memory.h"

namespace gfx {

namespace {

// The mode initgraph asks the BIOS for. Success is judged by reading the mode back, not by the set
// call.
constexpr uint8_t kGraphicsMode = 0x13;

struct ErrorText {
    int code;
    const char* text;
};

// Searched by grapherrormsg; any code not listed gets the generic text.
constexpr ErrorText kErrorTexts[] = {
    {grOk, "No error"},
    {grNoInitGraph, "Graphics not initialized (use initgraph)"},
    {grNotDetected, "Graphics hardware not detected"},
    {grFileNotFound, "Graphics driver file not found"},
    {grInvalidDriver, "Invalid graphics driver file"},
    {grInvalidMode, "Invalid graphics mode for this driver"},
    {grError, "Graphics error"},
};

uint8_t currentVideoMode(pc::Machine& machine) { return pc::int10::getMode(machine).mode; }

void setVideoMode(pc::Machine& machine, uint8_t mode) { pc::int10::setMode(machine, mode); }

}  // namespace

Graphics::Graphics(pc::Machine& machine) : machine_(machine) {}

// A name already registered keeps its number and only takes the new detection routine; a null name
// registers as the empty name. Numbers follow registration order from kFirstUserDriver, so the
// third new name gets 3. A full table also sets result_ for graphresult.
int Graphics::installuserdriver(const char* name, int (*detect)()) {
    const std::string wanted = name != nullptr ? name : "";
    for (int i = 0; i < driverCount_; ++i) {
        if (drivers_[i].name == wanted) {
            drivers_[i].detect = detect;
            return kFirstUserDriver + i;
        }
    }
    if (driverCount_ == kMaxUserDrivers) {
        result_ = grError;
        return grError;
    }
    drivers_[driverCount_] = UserDriver{wanted, detect};
    return kFirstUserDriver + driverCount_++;
}

// Runs the detection routines in the order the drivers were registered; the
// first that answers with a mode (>= 0) wins. With none registered the
// built-in 256-colour driver stands for itself.
int Graphics::detectDriver(int* mode) {
    // With an empty table this reports driver 1 and mode 0, the same driver that initgraph accepts
    // when nothing is registered.
    if (driverCount_ == 0) {
        *mode = 0;
        return kFirstUserDriver;
    }
    for (int i = 0; i < driverCount_; ++i) {
        // A driver registered with a null routine is skipped, not called.
        if (drivers_[i].detect == nullptr) continue;
        const int found = drivers_[i].detect();
        if (found >= 0) {
            *mode = found;
            return kFirstUserDriver + i;
        }
    }
    // Also reached when every routine answers with a negative mode.
    return grNotDetected;
}

// Stores the code for graphresult and also writes it into *driver when a pointer was given.
void Graphics::fail(int code, int* driver) {
    result_ = code;
    if (driver != nullptr) *driver = code;
}

// Checks run in order: driver, then mode (only 0 passes), then the display setting, then the BIOS
// switch. Any failure returns before active_, savedMode_ or the drawing defaults change.
void Graphics::initgraph(int* driver, int* mode, const char* /*path: the driver is built in*/) {
    int wantedDriver = driver != nullptr ? *driver : DETECT;
    int wantedMode = mode != nullptr ? *mode : 0;
    if (wantedDriver == DETECT) {
        wantedDriver = detectDriver(&wantedMode);
        if (wantedDriver < 0) return fail(grNotDetected, driver);
    } else if (wantedDriver < kFirstUserDriver ||
               wantedDriver >= kFirstUserDriver + (driverCount_ == 0 ? 1 : driverCount_)) {
        return fail(grInvalidDriver, driver);
    }
    if (wantedMode != 0) return fail(grInvalidMode, driver);
    if (!machine_.settings().graphicsDisplay) return fail(grNotDetected, driver);

    // Opening again while active keeps the mode saved by the first open. closegraph therefore
    // returns to the mode from before graphics began, not to the graphics mode.
    const uint8_t previous = active_ ? savedMode_ : currentVideoMode(machine_);
    setVideoMode(machine_, kGraphicsMode);
    if (currentVideoMode(machine_) != kGraphicsMode) return fail(grNotDetected, driver);

    savedMode_ = previous;
    active_ = true;
    result_ = grOk;
    // Every successful open restores the default colours, fill, write mode and line style.
    resetDefaults();
    std::memset(screen(), 0, pc::kGraphicsBytes);  // the BIOS clears it too; do not rely on that
    if (driver != nullptr) *driver = wantedDriver;
    if (mode != nullptr) *mode = wantedMode;
}

void Graphics::resetDefaults() {
    colour_ = kMaxColour;
    fillColour_ = kMaxColour;
    fillPattern_ = SOLID_FILL;
    writeMode_ = COPY_PUT;
    lineStyle_ = SOLID_LINE;
    linePattern_ = 0xFFFF;
    thickness_ = NORM_WIDTH;
}

// Reading the result clears it, so a second call gives grOk unless something failed in between.
int Graphics::graphresult() {
    const int code = result_;
    result_ = grOk;
    return code;
}

const char* Graphics::grapherrormsg(int code) const {
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.code == code) return entry.text;
    }
    return "Unknown graphics error";
}

// Does nothing when not open. Drawing calls check active_, so they do nothing after this.
void Graphics::closegraph() {
    if (!active_) return;
    active_ = false;
    setVideoMode(machine_, savedMode_);
}

// Masked to 0..255, so 256 becomes 0.
void Graphics::setcolor(int colour) { colour_ = colour & kMaxColour; }

void Graphics::setfillstyle(int pattern, int colour) {
    fillPattern_ = pattern;
    fillColour_ = colour & kMaxColour;
}

void Graphics::setwritemode(int mode) {
    // Any other mode is ignored, and the previous one stays.
    if (mode == COPY_PUT || mode == XOR_PUT) writeMode_ = mode;
}

// A bad thickness sets grError and leaves style, pattern and thickness as they were. Every style
// except USERBIT_LINE draws with the all-ones pattern.
void Graphics::setlinestyle(int style, unsigned pattern, int thickness) {
    if (thickness != NORM_WIDTH && thickness != THICK_WIDTH) {
        result_ = grError;
        return;
    }
    lineStyle_ = style;
    linePattern_ = style == USERBIT_LINE ? uint16_t(pattern & 0xFFFF) : uint16_t(0xFFFF);
    thickness_ = thickness;
}

void Graphics::setrgbpalette(int reg, int red, int green, int blue) {
    if (!active_) return;
    // The register is masked to 0..255. The components are only truncated to bytes, not scaled.
    pc::int10::setColourRegister(machine_, uint16_t(reg & kMaxColour), {uint8_t(red), uint8_t(green), uint8_t(blue)});
}

// The address comes straight from the machine's memory at the graphics segment, so drawing writes
// land in display memory with no BIOS call.
uint8_t* Graphics::screen() {
    return machine_.memory().block(pc::FarPtr{pc::kGraphicsSegment, 0}, pc::kGraphicsBytes).data();
}

const uint8_t* Graphics::screen() const {
    const pc::Memory& memory = machine_.memory();
    return memory.block(pc::FarPtr{pc::kGraphicsSegment, 0}.linear(), pc::kGraphicsBytes).data();
}

}  // namespace gfx
