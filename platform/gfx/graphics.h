// The graphics layer the converter draws with: a 320x200x256 screen over the
// virtual PC's display memory at A000:0000. Set-up and close go through the
// video BIOS (INT 10h), drawing writes display memory directly. The operation
// names are the lower-case ones the programs were written against.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/gfx/pixel_set.h"

namespace pc {
class Machine;
}

namespace gfx {

// Driver and result codes.
inline constexpr int DETECT = 0;

inline constexpr int grOk = 0;
inline constexpr int grNoInitGraph = -1;
inline constexpr int grNotDetected = -2;
inline constexpr int grFileNotFound = -3;
inline constexpr int grInvalidDriver = -4;
inline constexpr int grInvalidMode = -10;
inline constexpr int grError = -11;

// Write modes of line and rectangle; also the putimage operations.
inline constexpr int COPY_PUT = 0;
inline constexpr int XOR_PUT = 1;
inline constexpr int OR_PUT = 2;
inline constexpr int AND_PUT = 3;
inline constexpr int NOT_PUT = 4;

// Line styles and thicknesses. Only the solid style and a user bit pattern
// are distinguished; the other named styles draw solid.
inline constexpr int SOLID_LINE = 0;
inline constexpr int USERBIT_LINE = 4;
inline constexpr int NORM_WIDTH = 1;
inline constexpr int THICK_WIDTH = 3;

// Fill patterns: every pattern fills solid.
inline constexpr int EMPTY_FILL = 0;
inline constexpr int SOLID_FILL = 1;

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kMaxColour = 255;
inline constexpr int kImageHeaderBytes = 4;

class Graphics {
public:
    explicit Graphics(pc::Machine& machine);

    // --- set-up and results (graphics.cpp) -----------------------------------
    // Registers a driver with its detection routine. The driver is built in, so
    // no file is looked for. Returns its number (>= 1), or grError when the
    // table of user drivers is full.
    int installuserdriver(const char* name, int (*detect)());
    void initgraph(int* driver, int* mode, const char* path);
    int graphresult();
    const char* grapherrormsg(int code) const;
    void closegraph();

    void setcolor(int colour);
    int getcolor() const { return colour_; }
    void setfillstyle(int pattern, int colour);
    void setwritemode(int mode);
    void setlinestyle(int style, unsigned pattern, int thickness);
    void setrgbpalette(int reg, int red, int green, int blue);
    int getmaxx() const { return kScreenWidth - 1; }
    int getmaxy() const { return kScreenHeight - 1; }
    int getmaxcolor() const { return kMaxColour; }
    bool active() const { return active_; }

    // --- drawing (drawing.cpp) -----------------------------------------------
    void putpixel(int x, int y, int colour);
    unsigned getpixel(int x, int y) const;
    void bar(int left, int top, int right, int bottom);
    void rectangle(int left, int top, int right, int bottom);
    void line(int x1, int y1, int x2, int y2);

    // --- text (text.cpp) -----------------------------------------------------
    void outtextxy(int x, int y, const char* text);

    // --- images (image.cpp) --------------------------------------------------
    unsigned imagesize(int left, int top, int right, int bottom) const;
    void getimage(int left, int top, int right, int bottom, void* buffer) const;
    void putimage(int left, int top, const void* buffer, int op);

private:
    struct UserDriver {
        std::string name;
        int (*detect)() = nullptr;
    };
    static constexpr int kMaxUserDrivers = 10;
    static constexpr int kFirstUserDriver = 1;

    int detectDriver(int* mode);
    void fail(int code, int* driver);
    void resetDefaults();

    uint8_t* screen();
    const uint8_t* screen() const;
    // Adds the pixels of one stroke, in the current line style and
    // thickness, to the pending set.
    void addLine(int x1, int y1, int x2, int y2);
    // Writes the pending set in the current write mode and empties it.
    void applyPending();

    pc::Machine& machine_;
    std::array<UserDriver, kMaxUserDrivers> drivers_{};
    int driverCount_ = 0;

    bool active_ = false;
    int result_ = grOk;
    uint8_t savedMode_ = 0x03;

    int colour_ = kMaxColour;
    int fillColour_ = kMaxColour;
    int fillPattern_ = SOLID_FILL;
    int writeMode_ = COPY_PUT;
    int lineStyle_ = SOLID_LINE;
    uint16_t linePattern_ = 0xFFFF;
    int thickness_ = NORM_WIDTH;

    PixelSet pending_;
};

}  // namespace gfx
