// The SDL2 window itself: a resizable window with a software renderer, the
// screen picture copied nearest-neighbour into the largest centred 4:3
// rectangle, and a small arrow drawn over it for the mouse pointer.
#pragma once

#include <SDL.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/host/screen_picture.h"

namespace host {

// No window can be shown here (no display, or only SDL's offscreen driver).
class NoDisplay : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WindowView {
public:
    // Opens the window; throws NoDisplay. The offscreen driver is accepted
    // only when `allowOffscreen`.
    WindowView(const std::string& title, bool allowOffscreen);
    ~WindowView();
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    // Shows the picture, with the pointer's tip at a picture position if given.
    void present(const RgbPicture& picture, std::optional<PicturePoint> pointer);

    // A window position (in window coordinates) as a position in a picture of
    // the given size, clamped to the picture.
    PicturePoint toPicture(int windowX, int windowY, int pictureWidth, int pictureHeight) const;

    // The window's id for the display system (the X11 window id under X11).
    unsigned long nativeId() const;

private:
    SDL_Rect pictureRect() const;
    void prepareTexture(int width, int height);
    void drawPointer(const SDL_Rect& area, int pictureWidth, int pictureHeight, PicturePoint tip);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* pointer_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
};

}  // namespace host
