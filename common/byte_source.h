// Where a picture reader takes its bytes from: a file read a piece at a time,
// so a large picture is never held whole, or bytes already in memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

namespace common {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to into.size() bytes; fewer only at the end of the data or on a read error.
    virtual std::size_t read(std::span<uint8_t> into) = 0;
    // False when the position is past the end.
    virtual bool seek(uint64_t position) = 0;
    virtual uint64_t position() const = 0;
    virtual uint64_t size() const = 0;

    // True when all of `into` was filled.
    bool readExactly(std::span<uint8_t> into) { return read(into) == into.size(); }
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    std::size_t read(std::span<uint8_t> into) override;
    bool seek(uint64_t position) override;
    uint64_t position() const override { return position_; }
    uint64_t size() const override { return bytes_.size(); }

private:
    std::span<const uint8_t> bytes_;
    uint64_t position_ = 0;
};

class FileSource final : public ByteSource {
public:
    FileSource() = default;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    ~FileSource() override;

    // False with errno set when the file cannot be opened or measured.
    bool open(const std::filesystem::path& path);

    std::size_t read(std::span<uint8_t> into) override;
    bool seek(uint64_t position) override;
    uint64_t position() const override { return position_; }
    uint64_t size() const override { return size_; }

private:
    std::FILE* file_ = nullptr;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
};

// Little-endian numbers in file headers.
uint16_t littleEndian16(const uint8_t* bytes);
uint32_t littleEndian32(const uint8_t* bytes);

// Byte-at-a-time reading of a stretch of a source (run-length data), a
// buffer at a time.
class ByteReader {
public:
    // Reads from the source's current position up to `end`.
    ByteReader(ByteSource& source, uint64_t end);
    // The next byte, or -1 at the end.
    int next() {
        if (at_ == filled_ && !refill()) return -1;
        return buffer_[at_++];
    }

private:
    bool refill();

    ByteSource& source_;
    uint64_t left_;
    std::array<uint8_t, 16384> buffer_{};
    std::size_t at_ = 0, filled_ = 0;
};

}  // namespace common
