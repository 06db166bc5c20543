/*
 * Implements the two byte sources and ByteReader. MemorySource reads from a span it does not own.
 * FileSource must be opened first; it measures the file's size once, then reads through stdio.
 * ByteReader pulls a limited stretch from either source in 16 KiB pieces.
 */
#include "common/byte_source.h"

#include <algorithm>
#include <cstring>

namespace common {

std::size_t MemorySource::read(std::span<uint8_t> into) {
    // The count is clamped to the bytes left, so it is 0 at the end, and position_ never passes
    // the size.
    const std::size_t count = std::size_t(std::min<uint64_t>(into.size(), bytes_.size() - position_));
    if (count > 0) std::memcpy(into.data(), bytes_.data() + position_, count);
    position_ += count;
    return count;
}

bool MemorySource::seek(uint64_t position) {
    // Seeking to exactly the end is allowed.
    if (position > bytes_.size()) return false;
    position_ = position;
    return true;
}

FileSource::~FileSource() {
    if (file_ != nullptr) std::fclose(file_);
}

bool FileSource::open(const std::filesystem::path& path) {
    // If the size cannot be measured, the file stays in file_ and the destructor closes it.
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) return false;
    if (std::fseek(file_, 0, SEEK_END) != 0) return false;
    const long end = std::ftell(file_);
    if (end < 0 || std::fseek(file_, 0, SEEK_SET) != 0) return false;
    size_ = uint64_t(end);
    return true;
}

std::size_t FileSource::read(std::span<uint8_t> into) {
    const std::size_t count = std::fread(into.data(), 1, into.size(), file_);
    position_ += count;
    return count;
}

bool FileSource::seek(uint64_t position) {
    // A position past the size, as measured when the file was opened, is refused before fseek is
    // called.
    if (position > size_ || std::fseek(file_, long(position), SEEK_SET) != 0) return false;
    position_ = position;
    return true;
}

uint16_t littleEndian16(const uint8_t* bytes) { return uint16_t(bytes[0] | bytes[1] << 8); }

uint32_t littleEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// left_ is the number of bytes from the current position up to end, or 0 when end is not past it.
ByteReader::ByteReader(ByteSource& source, uint64_t end)
    : source_(source), left_(end > source.position() ? end - source.position() : 0) {}

bool ByteReader::refill() {
    // next() returns -1 once left_ reaches 0 or the source returns no bytes.
    const std::size_t wanted = std::size_t(std::min<uint64_t>(left_, buffer_.size()));
    filled_ = wanted == 0 ? 0 : source_.read({buffer_.data(), wanted});
    left_ -= filled_;
    at_ = 0;
    return filled_ > 0;
}

}  // namespace common
