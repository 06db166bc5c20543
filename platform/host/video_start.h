// Starting SDL's video for a window. SDL tries its drivers in turn and, when
// none can reach a display, settles silently for the offscreen one; a display
// server that is resetting (an X server does so when its last client leaves,
// unless told not to) refuses connections for a moment. So the driver of the
// named display is asked for by name, a refused start is tried again for a
// short while, and a failure says what SDL reported.
#pragma once

#include <chrono>

namespace host {

inline constexpr std::chrono::milliseconds kVideoStartPatience{3000};

// Starts SDL's video subsystem, or throws NoDisplay with SDL's reason. The
// offscreen driver counts as a start only when `allowOffscreen`.
void startVideo(bool allowOffscreen, std::chrono::milliseconds patience = kVideoStartPatience);

}  // namespace host
