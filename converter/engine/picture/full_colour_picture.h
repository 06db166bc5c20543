// A picture in full colour: 8-bit red, green and blue, one plane each, row by
// row. The best and eye matchers compare cells with it.
#pragma once

#include <cstdint>
#include <vector>

namespace quilton::engine {

struct FullColourPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> red, green, blue;
};

}  // namespace quilton::engine
