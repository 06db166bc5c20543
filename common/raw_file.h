// Whole-file byte transfer for the fixed-size picture files: no header, no
// newline translation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace common {

// Reads at most destination.size() bytes from the start of the file into
// destination; returns how many were read, or nothing when the file cannot be
// opened. Bytes not read are left as they were.
std::optional<std::size_t> readFilePrefix(const std::filesystem::path& path, std::span<uint8_t> destination);

// Creates or empties the file and writes the bytes. Not atomic: a failure
// part way leaves the file short. False on any failure.
bool overwriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace common
