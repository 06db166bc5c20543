// A picture that arrives as a stream (standard input, a pipe, a FIFO, a
// process substitution) rather than as a file that can be measured and read
// again: it is held in memory, so its first bytes are looked at before more
// is read, what is read is capped, and a stream that never delivers is given
// up on rather than waited for for ever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace common {

// The most a stream may bring: more than any picture worth converting needs;
// a larger picture is read from a file, which is never held whole.
inline constexpr std::size_t kMostStreamedBytes = std::size_t(256) << 20;
// How long a stream may stay silent before it is given up on.
inline constexpr int kStreamSilenceMilliseconds = 30000;

struct StreamLimits {
    std::size_t mostBytes = kMostStreamedBytes;
    int silenceMilliseconds = kStreamSilenceMilliseconds;
};

// All the bytes of the stream on `descriptor` (which it leaves open), or an
// input failure that names it: empty, not a picture by its first bytes,
// longer than the limit, silent for too long, or not readable.
Result<std::vector<uint8_t>> readPictureStream(int descriptor, std::string_view name, const StreamLimits& limits = {});

}  // namespace common
