/*
 * Moves bytes between files and memory in binary mode. readFilePrefix treats a short file as
 * success and reports gcount; it fails only when the file cannot be opened or the stream goes bad.
 * overwriteFile checks after close(), so a failed final flush also returns false.
 */
#include "common/raw_file.h"

#include <fstream>

namespace common {

std::optional<std::size_t> readFilePrefix(const std::filesystem::path& path, std::span<uint8_t> destination) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.read(reinterpret_cast<char*>(destination.data()), std::streamsize(destination.size()));
    if (in.bad()) return std::nullopt;
    return std::size_t(in.gcount());
}

bool overwriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    return !out.fail();
}

}  // namespace common
