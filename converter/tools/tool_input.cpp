// Mouse waits shared by the image tools.
#include "converter/tools/tool_input.h"

namespace quilton {

int16_t WaitForPress(UiContext& ui, int16_t& x, int16_t& y) {
    int16_t buttons = 0;
    do {
        buttons = ui.ReadMouse(x, y);
    } while (buttons == 0);
    return buttons;
}

void ResetMouseDriver(UiContext& ui) {
    int16_t buttons = 0, x = 0, y = 0;  // scratch: the reset's status is not used
    ui.services.MouseCall(0, &buttons, &x, &y);
}

}  // namespace quilton
