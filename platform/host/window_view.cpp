// Window creation, the 4:3 picture rectangle, presenting and the pointer arrow.
#include "platform/host/window_view.h"

#include <SDL_syswm.h>

#include <algorithm>

#include "platform/host/pointer_arrow.h"
#include "platform/host/video_start.h"

namespace host {

namespace {

// The default size is 4:3, so the picture fills the window until it is resized.
constexpr int kDefaultWidth = 960;
constexpr int kDefaultHeight = 720;

// Returns null when the texture cannot be made, and drawPointer then draws nothing. Each row has
// kArrowWidth ARGB pixels of 4 bytes, and blending lets the arrow's transparent pixels show the
// picture.
SDL_Texture* makeArrow(SDL_Renderer* renderer) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kArrowWidth, kArrowHeight);
    if (texture == nullptr) return nullptr;
    SDL_UpdateTexture(texture, nullptr, pointerArrow().data(), kArrowWidth * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// SDL's D-Bus helper leaves a buffer of the system library behind at exit; it
// is not this program's to free, so leak checks in sanitizer builds skip it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

WindowView::WindowView(const std::string& title, bool allowOffscreen) {
    startVideo(allowOffscreen);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth,
                               kDefaultHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    // The renderer is only tried once a window exists. On either failure the SDL error text is
    // copied before cleanup, then video is shut down and NoDisplay is thrown.
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        const std::string error = SDL_GetError();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_Quit();
        throw NoDisplay("SDL: " + error);
    }
    pointer_ = makeArrow(renderer_);
    // Keys arrive as scancodes, so SDL's text input events are turned off.
    SDL_StopTextInput();
}

// Textures are destroyed before the renderer that made them, and SDL_Quit ends what startVideo
// began.
WindowView::~WindowView() {
    if (pointer_ != nullptr) SDL_DestroyTexture(pointer_);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

// Finds the largest 4:3 rectangle centred in the output: for example, 1000x600 gives fitWidth 800,
// fitHeight 600 and {100, 0, 800, 600}. Width and height are at least 1 because toPicture divides
// by them.
SDL_Rect WindowView::pictureRect() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const int fitWidth = std::min(width, height * 4 / 3);
    const int fitHeight = std::min(height, width * 3 / 4);
    return SDL_Rect{(width - fitWidth) / 2, (height - fitHeight) / 2, std::max(fitWidth, 1), std::max(fitHeight, 1)};
}

// The streaming texture is reused while the picture size stays the same; a new size replaces it.
void WindowView::prepareTexture(int width, int height) {
    if (texture_ != nullptr && textureWidth_ == width && textureHeight_ == height) return;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    textureWidth_ = width;
    textureHeight_ = height;
}

void WindowView::present(const RgbPicture& picture, std::optional<PicturePoint> pointer) {
    prepareTexture(picture.width, picture.height);
    SDL_UpdateTexture(texture_, nullptr, picture.pixels.data(), picture.width * 4);
    const SDL_Rect area = pictureRect();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Clearing to black paints the bars beside or above the picture.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &area);
    if (pointer) drawPointer(area, picture.width, picture.height, *pointer);
    SDL_RenderPresent(renderer_);
}

void WindowView::drawPointer(const SDL_Rect& area, int pictureWidth, int pictureHeight, PicturePoint tip) {
    if (pointer_ == nullptr) return;
    // Grows with the window so that it stays easy to see on a large screen.
    const int scale = std::max(1, area.h / 600);
    // The arrow's top-left corner sits at the tip scaled into the area. Scale is 1 for areas under
    // 1200 rows high and 2 from 1200.
    const SDL_Rect where{area.x + tip.x * area.w / pictureWidth, area.y + tip.y * area.h / pictureHeight,
                         kArrowWidth * scale, kArrowHeight * scale};
    SDL_RenderCopy(renderer_, pointer_, nullptr, &where);
}

PicturePoint WindowView::toPicture(int windowX, int windowY, int pictureWidth, int pictureHeight) const {
    int windowWidth = 0;
    int windowHeight = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    // Window and renderer sizes differ only on scaled displays.
    const int outputX = windowWidth > 0 ? windowX * outputWidth / windowWidth : windowX;
    const int outputY = windowHeight > 0 ? windowY * outputHeight / windowHeight : windowY;
    const SDL_Rect area = pictureRect();
    // Example: a 960x720 window with 1920x1440 output maps window x 480 to 960. With area {0, 0,
    // 1920, 1440} and a 640-wide picture, x becomes 320. Points in the bars fall outside the area
    // and are clamped to the edge.
    const int x = (outputX - area.x) * pictureWidth / area.w;
    const int y = (outputY - area.y) * pictureHeight / area.h;
    return {std::clamp(x, 0, pictureWidth - 1), std::clamp(y, 0, pictureHeight - 1)};
}

unsigned long WindowView::nativeId() const {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version filled in first. Outside X11, or on failure, SDL's own
    // window id is returned instead.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        return static_cast<unsigned long>(info.info.x11.window);
    }
    return SDL_GetWindowID(window_);
}

}  // namespace host
