// The attribute bits of a DOS directory entry (functions 43h, 4Eh, the DTA).
#pragma once

#include <cstdint>

namespace pc::file_attribute {

inline constexpr uint8_t ReadOnly = 0x01;
inline constexpr uint8_t Hidden = 0x02;
inline constexpr uint8_t System = 0x04;
inline constexpr uint8_t Volume = 0x08;
inline constexpr uint8_t Directory = 0x10;
inline constexpr uint8_t Archive = 0x20;

}  // namespace pc::file_attribute
