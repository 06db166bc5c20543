#include "platform/browser/page_wait.h"

#include <emscripten/emscripten.h>

namespace host {

namespace {

// The wait resumes in a later task (a promise's continuation), never inside
// the handler that woke it, which runs while the program is paused.
// clang-format off
EM_ASYNC_JS(void, quilWaitForPage, (int milliseconds), {
    if (Module.quilWoken) {
        Module.quilWoken = false;
        return;
    }
    await new Promise((resolve) => {
        const timer = setTimeout(resolve, milliseconds);
        Module.quilWake = () => { clearTimeout(timer); resolve(); };
    });
    Module.quilWake = null;
    Module.quilWoken = false;
});

EM_JS(void, quilWakePage, (), {
    if (Module.quilWake) {
        Module.quilWake();
    } else {
        Module.quilWoken = true;
    }
});
// clang-format on

}  // namespace

void waitForPage(int milliseconds) { quilWaitForPage(milliseconds); }

void wakePage() { quilWakePage(); }

}  // namespace host
