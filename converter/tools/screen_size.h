// The picture's dimensions as the image tools' 16-bit coordinates use them.
#pragma once

#include <cstdint>

#include "common/screen_file.h"

namespace quilton {

inline constexpr int16_t kScreenWidth = int16_t(common::kScreenWidth);
inline constexpr int16_t kScreenHeight = int16_t(common::kScreenHeight);
inline constexpr std::size_t kScreenBytes = common::kScreenBytes;

}  // namespace quilton
