// A virtual PC in mode 13h with the converter's UI context on top, driven by
// a scripted host, with a known 16-colour picture on the screen and its strip
// saved, as the image tools find it in a real run.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "converter/ui/ui_context.h"
#include "platform/gfx/graphics.h"
#include "platform/pc/bios/keyboard.h"
#include "platform/pc/bios/mouse.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/crt/runtime.h"
#include "tests/support/scripted_host.h"

namespace quiltest {

using Picture = std::vector<uint8_t>;

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

class InteractiveTest : public ::testing::Test {
protected:
    InteractiveTest();

    // Puts a picture on the screen and saves its strip into BarImage.
    void Show(const Picture& picture);
    Picture Screen();
    uint8_t Pixel(const Picture& picture, int x, int y) const { return picture[size_t(y * 320 + x)]; }
    Rgb Register(int16_t reg);

    // Pixels at which two pictures differ, as (x, y) pairs.
    std::vector<std::array<int, 2>> Differences(const Picture& a, const Picture& b) const;

    ScriptedHost host;
    std::unique_ptr<pc::Machine> machine;
    std::unique_ptr<gfx::Graphics> graphics;
    std::unique_ptr<pc::Runtime> runtime;
    std::unique_ptr<quilton::Services> services;
    std::unique_ptr<quilton::UiContext> ui;
    // A picture whose neighbouring pixels mostly differ, values 0..15.
    Picture pattern;
    // Colours the tools borrow for their marks, set to something not white.
    static constexpr Rgb kColour15{10, 20, 30};
    static constexpr Rgb kColour255{1, 2, 3};
};

// The look of a drawn button: its inner frame's left edge and its left bevel.
bool ShowsPressed(const Picture& screen, int x, int y);
bool ShowsRaised(const Picture& screen, int x, int y);

}  // namespace quiltest
