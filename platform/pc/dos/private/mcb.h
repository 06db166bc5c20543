// Memory control blocks: the chain of 16-byte headers by which DOS divides
// conventional memory. Each header sits one paragraph before its block: type
// 'M' (another block follows) or 'Z' (the last), the owner's PSP segment (0 =
// free), the size in paragraphs and, from DOS 4 on, the owner's name. The
// arena allocates first-fit, joins free neighbours and checks the chain.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/core/memory.h"

namespace pc {

class McbView {
public:
    static constexpr uint8_t kMiddle = 'M';
    static constexpr uint8_t kLast = 'Z';

    McbView(Memory& memory, uint16_t segment) : memory_(&memory), segment_(segment) {}

    uint16_t segment() const { return segment_; }
    uint16_t blockSegment() const { return uint16_t(segment_ + 1); }
    uint8_t type() const;
    void setType(uint8_t type);
    uint16_t owner() const;
    void setOwner(uint16_t psp);
    uint16_t size() const;
    void setSize(uint16_t paragraphs);
    std::string name() const;
    void setName(std::string_view name);
    bool isLast() const { return type() == kLast; }
    bool isFree() const { return owner() == 0; }
    bool valid() const { return type() == kMiddle || type() == kLast; }
    McbView next() const { return McbView(*memory_, uint16_t(segment_ + size() + 1)); }

private:
    uint32_t base() const { return uint32_t(segment_) << 4; }
    Memory* memory_;
    uint16_t segment_;
};

// DOS error codes of the memory functions.
namespace dos_error {
inline constexpr uint16_t kInvalidFunction = 1;
inline constexpr uint16_t kFileNotFound = 2;
inline constexpr uint16_t kPathNotFound = 3;
inline constexpr uint16_t kTooManyHandles = 4;
inline constexpr uint16_t kAccessDenied = 5;
inline constexpr uint16_t kInvalidHandle = 6;
inline constexpr uint16_t kArenaTrashed = 7;
inline constexpr uint16_t kNotEnoughMemory = 8;
inline constexpr uint16_t kInvalidBlock = 9;
inline constexpr uint16_t kInvalidEnvironment = 10;
inline constexpr uint16_t kInvalidFormat = 11;
inline constexpr uint16_t kInvalidAccess = 12;
inline constexpr uint16_t kInvalidDrive = 15;
inline constexpr uint16_t kNoMoreFiles = 18;
inline constexpr uint16_t kWriteProtect = 19;
inline constexpr uint16_t kNotReady = 21;
}  // namespace dos_error

class MemoryArena {
public:
    MemoryArena(Memory& memory, uint16_t firstMcb, uint16_t topOfMemory);

    // One free block from the first header to the top of memory.
    void format();

    struct Result {
        uint16_t error = 0;    // 0 on success, else a DOS error code
        uint16_t segment = 0;  // the block (allocate)
        uint16_t largest = 0;  // on "not enough memory": the most that could be had
    };

    Result allocate(uint16_t paragraphs, uint16_t owner);
    uint16_t release(uint16_t blockSegment);
    Result resize(uint16_t blockSegment, uint16_t paragraphs);
    void releaseOwnedBy(uint16_t psp);
    void setOwner(uint16_t blockSegment, uint16_t owner);
    void setName(uint16_t blockSegment, std::string_view name);

    bool intact() const;
    uint16_t firstMcb() const { return first_; }
    uint16_t topOfMemory() const { return top_; }

private:
    // The header of a block, when the chain really leads to it.
    bool findHeader(uint16_t blockSegment) const;
    void joinFreeFollowers(McbView block);
    void split(McbView block, uint16_t paragraphs);

    Memory& memory_;
    uint16_t first_;
    uint16_t top_;
};

}  // namespace pc
