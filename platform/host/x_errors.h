// The one X error the window host lets pass instead of ending the program.
#pragma once

namespace host {

// SDL wakes a window that waits for events with a message sent on a
// connection of its own. When the window is being closed at that moment the
// server answers BadWindow, and Xlib's default handler ends the process with
// status 1, after a run that went well. That answer is harmless (the window is
// going anyway) and is let pass; every other error goes where it went before.
// Called before SDL starts its video: SDL keeps the handler it finds and puts
// it back before it closes that connection, which is when the answer comes.
void letClosingWindowsMissWakeups();

}  // namespace host
