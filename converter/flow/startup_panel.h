// The stored start-up screen: 80 x 25 character/attribute pairs in display
// order, copied into the text display memory as a whole.
#pragma once

#include <array>
#include <cstdint>

namespace quilton {

using TextScreenImage = std::array<uint8_t, 4000>;

const TextScreenImage& StartUpPanel();

}  // namespace quilton
