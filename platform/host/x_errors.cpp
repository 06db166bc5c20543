/*
 * Installs an Xlib error handler that drops BadWindow answers to SendEvent and passes every other
 * error on to the handler it replaced.
 */
#include "platform/host/x_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace host {

namespace {

XErrorHandler previousHandler = nullptr;

int handleError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void letClosingWindowsMissWakeups() {
    const XErrorHandler current = XSetErrorHandler(handleError);
    // The old handler is not kept when it is handleError itself, since handleError would then call
    // itself.
    if (current != handleError) previousHandler = current;
}

}  // namespace host
