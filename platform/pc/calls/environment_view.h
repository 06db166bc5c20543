// A program's environment block: NAME=VALUE strings, each NUL-terminated, an
// empty string, then (DOS 3 and later) a word 1 and the full path of the
// program. Its segment is the word at 2Ch of the PSP.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/core/memory.h"

namespace pc {

class EnvironmentView {
public:
    // An environment never reaches past this many bytes.
    static constexpr size_t kMaxBytes = 0x8000;

    EnvironmentView(const Memory& memory, uint16_t segment) : memory_(memory), segment_(segment) {}

    std::vector<std::string> strings() const;
    // The value of NAME=..., empty when there is none.
    std::string value(std::string_view name) const;
    // The program's own path after the strings; empty when DOS recorded none.
    std::string programPath() const;

    // The bytes of a block with these strings and this program path.
    static std::string layout(const std::vector<std::string>& strings, std::string_view programPath);
    // The same without a program path, as DOS before 3.0 wrote it.
    static std::string layout(const std::vector<std::string>& strings);

private:
    // Offset just past the empty string that ends the strings; kMaxBytes when there is none.
    size_t endOfStrings() const;

    const Memory& memory_;
    uint16_t segment_;
};

}  // namespace pc
