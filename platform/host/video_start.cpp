#include "platform/host/video_start.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/host/window_view.h"
#include "platform/host/x_errors.h"

namespace host {

namespace {

constexpr std::chrono::milliseconds kRetryInterval{100};

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// SDL_Quit forgets every hint, so each attempt sets them again.
void setHints() {
    // Only an X display is named: ask for X alone, so that a refused
    // connection is reported as such instead of falling through to other
    // drivers (Wayland complains about XDG_RUNTIME_DIR) and offscreen.
    if (!isSet("SDL_VIDEODRIVER") && !isSet("WAYLAND_DISPLAY") && isSet("DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    // Keeps SDL from recreating the window for an OpenGL framebuffer, and lets
    // the click that focuses the window through.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
}

// One attempt: empty when SDL's video runs on a driver that can show a window.
std::string tryStart(bool allowOffscreen) {
    setHints();
    letClosingWindowsMissWakeups();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::string error = SDL_GetError();
        SDL_Quit();  // a failed start still leaves helpers (the D-Bus connection) behind
        return error.empty() ? "SDL could not start its video" : error;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (allowOffscreen || (driver != nullptr && std::strcmp(driver, "offscreen") != 0)) return {};
    SDL_Quit();
    return "SDL found only its offscreen video driver";
}

}  // namespace

void startVideo(bool allowOffscreen, std::chrono::milliseconds patience) {
    // With no display named at all SDL would try each driver in turn (some
    // complain on stderr) before it settles for offscreen.
    if (!allowOffscreen && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER")) {
        throw NoDisplay("DISPLAY is not set");
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const std::string error = tryStart(allowOffscreen);
        if (error.empty()) return;
        if (std::chrono::steady_clock::now() + kRetryInterval > deadline) throw NoDisplay("SDL: " + error);
        std::this_thread::sleep_for(kRetryInterval);
    }
}

}  // namespace host
