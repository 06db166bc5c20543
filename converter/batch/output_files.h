// Writing outputs so that each is whole or not there: a file is written under
// a temporary name in its own folder and renamed over the old one only when
// every byte is on disk; standard output gets the bytes in one go.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quilton::batch {

// Empty when written, else why not (nothing is left behind).
std::string WriteFileWhole(const std::filesystem::path& path, std::string_view bytes);
std::string WriteStandardOutput(std::string_view bytes);

}  // namespace quilton::batch
