// Writing outputs so that each is whole or not there: a file is written under
// a temporary name in its own folder and renamed over the old one only when
// every byte is on disk; standard output gets the bytes in one go.
#pragma once

#include <filesystem>
#include <string_view>

#include "common/result.h"

namespace quilton::batch {

// Done, or an output failure that says why not (nothing is left behind).
common::Result<void> replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);
common::Result<void> writeStandardOutput(std::string_view bytes);

}  // namespace quilton::batch
