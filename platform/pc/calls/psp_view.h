// The program segment prefix: the 256 bytes in front of every loaded program
// by which DOS tells programs apart. A typed view over its fields: INT 20h at
// 0, the top of memory at 2, the saved INT 22h/23h/24h vectors, the parent at
// 16h, the job file table (handle -> system file number) at 18h, the
// environment at 2Ch, the command tail at 80h (also the default DTA).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/core/memory.h"

namespace pc {

class PspView {
public:
    static constexpr uint16_t kParagraphs = 0x10;
    static constexpr uint8_t kHandleCount = 20;
    static constexpr uint8_t kFreeHandle = 0xFF;
    static constexpr uint16_t kTailOffset = 0x80;
    static constexpr size_t kMaxTail = 126;

    PspView(Memory& memory, uint16_t segment) : memory_(memory), segment_(segment) {}

    uint16_t segment() const { return segment_; }

    struct Setup {
        uint16_t parent = 0;
        uint16_t topOfMemory = 0;
        uint16_t environment = 0;
        FarPtr terminateAddress{};  // INT 22h when the program started
        FarPtr breakHandler{};      // INT 23h
        FarPtr criticalHandler{};   // INT 24h
    };
    // Clears the 256 bytes and fills in the fields; every handle starts free.
    void initialise(const Setup& setup);

    uint16_t topOfMemory() const;
    uint16_t parent() const;
    void setParent(uint16_t segment);
    uint16_t environment() const;
    void setEnvironment(uint16_t segment);
    FarPtr terminateAddress() const;
    FarPtr breakHandler() const;
    FarPtr criticalHandler() const;

    // The job file table, found through the pointer at 34h as DOS does.
    uint8_t handleCount() const;
    uint8_t handle(uint16_t number) const;  // kFreeHandle when out of range
    void setHandle(uint16_t number, uint8_t systemFile);

    // The tail as DOS stores it: a length byte, the text, a carriage return.
    void setCommandTail(std::string_view tail);
    std::string commandTail() const;
    FarPtr defaultDta() const { return FarPtr{segment_, kTailOffset}; }

private:
    uint32_t at(uint16_t offset) const { return FarPtr{segment_, offset}.linear(); }
    Memory& memory_;
    uint16_t segment_;
};

}  // namespace pc
