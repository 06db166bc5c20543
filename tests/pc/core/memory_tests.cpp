// Far copies of the PC's memory find the bytes where a program stepping
// through them one by one would: the offset wraps within its segment, and
// the address space wraps at 1 MiB.

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "platform/pc/core/memory.h"

namespace pc::testing {
namespace {

struct FarCopyCase {
    const char* name;
    FarPtr at;
    size_t length;
};

TEST(MemoryFarCopies, WrapAsByteByByteAccessDoes) {
    const FarCopyCase cases[] = {
        {"inside a segment", {0x1000, 0x0100}, 300},
        {"offset wraps to the segment's start", {0x2000, 0xFF00}, 600},
        {"address space wraps at 1 MiB", {0xFFFF, 0x0000}, 40},
        {"both wrap", {0xFFFF, 0xFFF0}, 100},
    };
    for (const FarCopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes(c.length);
        std::iota(bytes.begin(), bytes.end(), uint8_t(7));
        Memory memory;
        memory.copyIn(c.at, bytes);
        for (size_t i = 0; i < c.length; ++i) ASSERT_EQ(memory.read8(c.at + uint16_t(i)), bytes[i]) << i;

        std::vector<uint8_t> back(c.length);
        memory.copyOut(c.at, back);
        EXPECT_EQ(back, bytes);
    }
}

}  // namespace
}  // namespace pc::testing
