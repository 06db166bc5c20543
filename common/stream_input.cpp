/*
 * Reads a picture that arrives as a stream into memory, one chunk at a time. Before each read it
 * polls for data, and gives up once the stream stays silent for the limit. Until the picture kind
 * is known, it asks only for the bytes still missing from the first 16. A stream whose kind is
 * unknown is refused before more is read; after that it reads 64 KiB blocks until the stream ends
 * or the size cap is passed. Every failure comes back as an input failure carrying the stream's
 * name.
 */
#include "common/stream_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "common/picture_readers.h"

namespace common {

namespace {

// Enough of the start to tell every kind the importer reads.
constexpr std::size_t kKindBytes = 16;
// The size of each read once the kind has been checked; until then reads are kept to the first
// kKindBytes.
constexpr std::size_t kBlockBytes = 65536;

// Data also covers the end of the stream, since a hang-up is seen when the next read returns 0
// bytes.
enum class Arrival { Data, Silent, Failed };

// Whole mebibytes are shown as such and anything else in bytes, e.g. 256 << 20 gives "256 MiB" and
// 1000 gives "1000 bytes".
std::string sizeInWords(std::size_t bytes) {
    constexpr std::size_t kMebibyte = std::size_t(1) << 20;
    if (bytes % kMebibyte == 0) return std::to_string(bytes / kMebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// An interrupted poll is retried, and each retry waits the full time again; on Failed, errno is
// left for the caller's message.
Arrival waitForData(int descriptor, int milliseconds) {
    pollfd watched{descriptor, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&watched, 1, milliseconds);
        if (ready > 0) return Arrival::Data;  // data, or the end (a hang-up reads as 0 bytes)
        if (ready == 0) return Arrival::Silent;
        if (errno != EINTR) return Arrival::Failed;
    }
}

}  // namespace

Result<std::vector<uint8_t>> readPictureStream(int descriptor, std::string_view name, const StreamLimits& limits) {
    const auto fail = [&](const std::string& what) { return inputFailure(what).about(std::string(name)); };
    std::vector<uint8_t> bytes;
    bool kindChecked = false;
    for (;;) {
        switch (waitForData(descriptor, limits.silenceMilliseconds)) {
            case Arrival::Data: break;
            case Arrival::Silent:
                // Whole seconds by integer division, so a limit of 1500 ms is reported as "1 s".
                return fail("nothing came for " + std::to_string(limits.silenceMilliseconds / 1000) +
                            " s (is anything writing to it?)");
            case Arrival::Failed: return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
        }
        const std::size_t before = bytes.size();
        // Before the check, a read asks only for what is missing of the first 16 bytes: after a
        // first read of 10, the next asks for 6.
        const std::size_t wanted = kindChecked ? kBlockBytes : kKindBytes - before;
        // The buffer grows by the full request and is cut back to what actually arrived, so
        // bytes.size() always counts real data between reads.
        bytes.resize(before + wanted);
        const ssize_t got = ::read(descriptor, bytes.data() + before, wanted);
        // An interrupted read, or no data yet on a non-blocking descriptor, drops the unused room
        // and goes back to waiting.
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            bytes.resize(before);
            continue;
        }
        if (got < 0) return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
        bytes.resize(before + std::size_t(got));
        const bool ended = got == 0;
        // A stream shorter than 16 bytes is judged at its end on whatever it brought; an empty one
        // fails here before any kind check.
        if (!kindChecked && (bytes.size() >= kKindBytes || ended)) {
            if (bytes.empty()) return fail("the file is empty");
            // A stream that is not a picture is refused before any more of it is read.
            if (pictureKindOf(bytes) == PictureKind::Unknown) return fail(std::string(kNotAPicture));
            kindChecked = true;
        }
        if (ended) return bytes;
        // Checked after the bytes are appended, so a stream of exactly mostBytes ends normally,
        // while one more byte fails on the read that brings it.
        if (bytes.size() > limits.mostBytes) {
            return fail("more than " + sizeInWords(limits.mostBytes) +
                        " came; a picture this large is read from a file");
        }
    }
}

}  // namespace common
