// The page's canvas (#screen) as the PC's display: the screen picture drawn
// nearest-neighbour into the largest centred 4:3 rectangle of the canvas's
// box, at the device's pixel density, with the pointer arrow over it. The
// text cursor is an element of the page over the canvas that blinks by
// itself, so a blink costs no drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/host/screen_picture.h"

namespace host {

class BrowserView {
public:
    BrowserView();

    // Shows the picture, with the pointer's tip at a picture position and the
    // text cursor if given.
    void present(const RgbPicture& picture, std::optional<PicturePoint> pointer, std::optional<TextCursor> cursor);

    // A position in the canvas's box (CSS pixels) as a position in a picture
    // of the given size, clamped to the picture.
    PicturePoint toPicture(double boxX, double boxY, int pictureWidth, int pictureHeight) const;

    // The canvas's box changed size since the last present.
    bool resized() const;

private:
    struct Box {
        double width = 0;
        double height = 0;
        double density = 1;
        friend bool operator==(const Box&, const Box&) = default;
    };
    struct Area {
        double x, y, width, height;
    };
    static Box currentBox();
    static Area pictureArea(double width, double height);

    Box shownBox_;
    std::vector<uint8_t> rgba_;
};

}  // namespace host
