// A default virtual PC with the graphics screen open, and helpers to look at
// its display memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

#include "platform/gfx/graphics.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/dos.h"

namespace gfx::testing {

// Base is ::testing::Test, or ::testing::TestWithParam<T> for a table of cases.
template <class Base = ::testing::Test>
class GraphicsFixture : public Base {
protected:
    void SetUp() override {
        int driver = DETECT;
        int mode = 0;
        graphics.initgraph(&driver, &mode, "");
        ASSERT_EQ(graphics.graphresult(), grOk);
    }

    std::span<uint8_t> screen() {
        return machine.memory().block(pc::FarPtr{pc::kGraphicsSegment, 0}, pc::kGraphicsBytes);
    }
    uint8_t pixel(int x, int y) { return screen()[std::size_t(y) * 320 + std::size_t(x)]; }

    // Every pixel a different-looking value, so that a stray write shows.
    void fillWithNoise() {
        uint32_t state = 12345;
        for (uint8_t& p : screen()) {
            state = state * 1103515245u + 12345u;
            p = uint8_t(state >> 16);
        }
    }

    pc::PersonalComputer machine;
    Graphics graphics{machine};
};

using GraphicsTest = GraphicsFixture<>;

}  // namespace gfx::testing
