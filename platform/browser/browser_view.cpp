// Drawing on the canvas: the picture goes to the page as RGBA bytes and is
// scaled there with smoothing off; the canvas's own pixels follow its box
// times the device's pixel ratio, so the pixels stay crisp.
#include "platform/browser/browser_view.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <emscripten/html5.h>

#include "platform/host/pointer_arrow.h"
#include "platform/host/shown_screen.h"

namespace host {

namespace {

// The selector that the size queries use; the JavaScript side finds the same canvas by its id
// "screen".
constexpr const char* kCanvas = "#screen";

// clang-format off
EM_JS(void, quilDefineArrow, (const uint32_t* pixels, int width, int height), {
    const arrow = document.createElement("canvas");
    arrow.width = width;
    arrow.height = height;
    const image = new ImageData(width, height);
    for (let i = 0; i < width * height; ++i) {
        // `pixels` is a byte address in the wasm heap, and shifting it right by 2 makes it an
        // index into the 32-bit view. Each 0xAARRGGBB word is split into ImageData's R, G, B, A
        // byte order. The >>> keeps the alpha byte unsigned.
        const argb = HEAPU32[(pixels >> 2) + i];
        image.data[i * 4] = (argb >> 16) & 255;
        image.data[i * 4 + 1] = (argb >> 8) & 255;
        image.data[i * 4 + 2] = argb & 255;
        image.data[i * 4 + 3] = (argb >>> 24) & 255;
    }
    arrow.getContext("2d").putImageData(image, 0, 0);
    Module.quilArrow = arrow;
});

// Positions are in device pixels and are turned into CSS pixels by dividing by devicePixelRatio. A
// width of 0 or less hides the element. The element and its blink timer are made only on the first
// call, so the first blinkMilliseconds passed sets the interval for good.
EM_JS(void, quilPlaceCursor, (double x, double y, double cursorWidth, double cursorHeight, uint32_t colour,
                              int blinkMilliseconds), {
    const canvas = document.getElementById("screen");
    if (!Module.quilCursor) {
        Module.quilCursor = document.createElement("div");
        Module.quilCursor.className = "screen-cursor";
        canvas.insertAdjacentElement("afterend", Module.quilCursor);
        // A timer, not a style animation, which would be drawn at the screen's frame rate.
        setInterval(() => Module.quilCursor.classList.toggle("off"), blinkMilliseconds);
    }
    const cursor = Module.quilCursor;
    cursor.hidden = cursorWidth <= 0;
    if (cursor.hidden) return;
    const density = window.devicePixelRatio || 1;
    cursor.style.left = (canvas.offsetLeft + canvas.clientLeft + x / density) + "px";
    cursor.style.top = (canvas.offsetTop + canvas.clientTop + y / density) + "px";
    cursor.style.width = (cursorWidth / density) + "px";
    cursor.style.height = (cursorHeight / density) + "px";
    cursor.style.background = "#" + colour.toString(16).padStart(6, "0");
});

// Copies the RGBA bytes into an offscreen canvas the size of the picture. It then clears the
// visible canvas to black and scales the picture into the area with smoothing off, so each picture
// pixel becomes a solid block. The offscreen canvas and its ImageData are rebuilt only when the
// picture size changes.
EM_JS(void, quilDraw, (const uint8_t* rgba, int width, int height, double x, double y, double areaWidth,
                       double areaHeight, int tipX, int tipY, double arrowScale), {
    const canvas = document.getElementById("screen");
    if (!Module.quilPicture || Module.quilPicture.width !== width || Module.quilPicture.height !== height) {
        Module.quilPicture = document.createElement("canvas");
        Module.quilPicture.width = width;
        Module.quilPicture.height = height;
        Module.quilImage = new ImageData(width, height);
    }
    Module.quilImage.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    Module.quilPicture.getContext("2d").putImageData(Module.quilImage, 0, 0);
    const context = canvas.getContext("2d");
    context.imageSmoothingEnabled = false;
    context.fillStyle = "#000";
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.drawImage(Module.quilPicture, x, y, areaWidth, areaHeight);
    if (tipX >= 0 && Module.quilArrow) {
        const arrow = Module.quilArrow;
        // The tip is a picture position, scaled into canvas pixels like the picture itself. For
        // example, tip (160,100) of a 320x200 picture in a 1280x960 area at (0,0) lands at
        // (640,480). A negative tipX means no arrow.
        context.drawImage(arrow, Math.floor(x + tipX * areaWidth / width), Math.floor(y + tipY * areaHeight / height),
                          arrow.width * arrowScale, arrow.height * arrowScale);
    }
});
// clang-format on

}  // namespace

// The arrow's pixels are handed to the page once, here; every quilDraw after that uses the stored
// canvas.
BrowserView::BrowserView() { quilDefineArrow(pointerArrow().data(), kArrowWidth, kArrowHeight); }

// Gives the canvas's CSS size together with the device pixel ratio. present compares this with
// shownBox_ to decide whether the backing store must change.
BrowserView::Box BrowserView::currentBox() {
    Box box;
    emscripten_get_element_css_size(kCanvas, &box.width, &box.height);
    box.density = emscripten_get_device_pixel_ratio();
    return box;
}

// shownBox_ starts as 0 by 0 at density 1, so before the first present any other box counts as
// resized.
bool BrowserView::resized() const { return !(currentBox() == shownBox_); }

// Largest centred 4:3 rectangle, at least 1 by 1. For example, 1920 by 1080 gives 1440 by 1080 at
// x 240, and 800 by 800 gives 800 by 600 at y 100. The offsets are floored, so the area starts on
// whole pixels when the spare space is odd.
BrowserView::Area BrowserView::pictureArea(double width, double height) {
    const double fitWidth = std::max(1.0, std::min(width, height * 4 / 3));
    const double fitHeight = std::max(1.0, std::min(height, width * 3 / 4));
    return Area{std::floor((width - fitWidth) / 2), std::floor((height - fitHeight) / 2), fitWidth, fitHeight};
}

void BrowserView::present(const RgbPicture& picture, std::optional<PicturePoint> pointer,
                          std::optional<TextCursor> cursor) {
    const Box box = currentBox();
    // The backing store is the CSS box times the pixel ratio, rounded and at least 1. It is set
    // only when the box changes, because setting a canvas's size clears it.
    const int pixelsWide = std::max(1, int(std::lround(box.width * box.density)));
    const int pixelsHigh = std::max(1, int(std::lround(box.height * box.density)));
    if (!(box == shownBox_)) {
        emscripten_set_canvas_element_size(kCanvas, pixelsWide, pixelsHigh);
        shownBox_ = box;
    }
    // rgba_ lives between calls, so it is reallocated only when the picture grows. Each 0x00RRGGBB
    // word becomes R, G, B bytes with alpha fixed at 255.
    rgba_.resize(picture.pixels.size() * 4);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const uint32_t rgb = picture.pixels[i];
        rgba_[i * 4] = uint8_t(rgb >> 16);
        rgba_[i * 4 + 1] = uint8_t(rgb >> 8);
        rgba_[i * 4 + 2] = uint8_t(rgb);
        rgba_[i * 4 + 3] = 255;
    }
    const Area area = pictureArea(pixelsWide, pixelsHigh);
    // Grows with the screen so that it stays easy to see on a large one.
    const double arrowScale = std::max(1.0, std::floor(area.height / 600));
    quilDraw(rgba_.data(), picture.width, picture.height, area.x, area.y, area.width, area.height,
             pointer ? pointer->x : -1, pointer ? pointer->y : -1, arrowScale);
    // The cursor covers the device pixels that its picture pixels are drawn on.
    const double scaleX = area.width / picture.width;
    const double scaleY = area.height / picture.height;
    // Each cursor edge is rounded to the nearest device pixel, and the size is the difference of
    // two rounded edges. With scale 2.5 and area x 0, a cursor at x 3 of width 1 runs from 8 to
    // 10, 2 pixels wide.
    const auto edge = [](double at) { return std::floor(at + 0.5); };
    if (cursor) {
        const double left = edge(area.x + cursor->x * scaleX);
        const double top = edge(area.y + cursor->y * scaleY);
        quilPlaceCursor(left, top, edge(area.x + (cursor->x + cursor->width) * scaleX) - left,
                        edge(area.y + (cursor->y + cursor->height) * scaleY) - top, cursor->colour,
                        int(kCursorBlinkMilliseconds));
    } else {
        // A zero width hides the page element, so the cursor vanishes whenever none is given.
        quilPlaceCursor(0, 0, 0, 0, 0, int(kCursorBlinkMilliseconds));
    }
}

// Works in CSS pixels, so the area comes from the CSS box rather than from device pixels. For
// example, a box of 800 by 800 has an area of 800x600 at y 100, and a click at (400,100) on a
// 320x200 picture gives (160,0). Clicks in the black bars clamp to the nearest edge.
PicturePoint BrowserView::toPicture(double boxX, double boxY, int pictureWidth, int pictureHeight) const {
    const Box box = currentBox();
    const Area area = pictureArea(box.width, box.height);
    const int x = int(std::floor((boxX - area.x) * pictureWidth / area.width));
    const int y = int(std::floor((boxY - area.y) * pictureHeight / area.height));
    return {std::clamp(x, 0, pictureWidth - 1), std::clamp(y, 0, pictureHeight - 1)};
}

}  // namespace host
