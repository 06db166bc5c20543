// The version of the programs, from the build: what --version says.
#pragma once

#include <string_view>

namespace common {

inline constexpr std::string_view kVersion = QUIL_VERSION;

}  // namespace common
