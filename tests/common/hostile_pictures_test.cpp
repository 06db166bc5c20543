// Hostile and broken pictures: files made to cost memory or time, as a fuzzer
// finds them. Each is refused with one line, and no input under 1 MB costs
// more than 100 MB on the way, whatever its header claims.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "common/picture_import.h"
#include "tests/support/failure_message.h"
#include "tests/support/memory_use.h"
#include "tests/support/picture_encoders.h"

namespace common {
namespace {

using namespace fixtures;

constexpr std::size_t kLargestInput = 1 << 20;
constexpr long kMemoryCeilingKilobytes = 100 * 1024;

// A PNG whose first chunk after the header claims `length` bytes of `type`
// and brings a hundred.
Bytes withClaimingChunk(const char* type, uint32_t length) {
    const Bytes png = encodePng(twoBands(8, 8, {9, 9, 9}, {200, 0, 0}));
    Bytes out(png.begin(), png.begin() + 33);  // signature and IHDR
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(length >> shift));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), 100, 'x');
    return out;
}

Bytes cutToAThird(Bytes jpeg) {
    jpeg.resize(jpeg.size() / 3);
    jpeg.push_back(0xFF);
    jpeg.push_back(0xD9);  // an end marker, as if nothing were missing
    return jpeg;
}

ColourFixture photoLike(int width, int height) {
    ColourFixture picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) picture.rgb.push_back(uint8_t((x * (c + 3) + y * (5 - c) + x * y / 7) % 256));
    return picture;
}

struct HostileCase {
    const char* name;
    std::function<Bytes()> bytes;
    const char* message;  // what the one line says after the name
    friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
};

// The importer run in a child of its own, so that what it costs is its own:
// its peak resident memory beyond what it had when it started.
struct ChildImport {
    std::string message;
    long extraKilobytes = 0;
};

ChildImport importInChild(const Bytes& bytes) {
    int channel[2];
    if (pipe(channel) != 0) return {"no pipe", 0};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        quiltest::RestartMemoryPeak();
        const long before = quiltest::ResidentKilobytes();
        const Result<IndexedPicture> result = importPictureBytes(bytes, "HOSTILE");
        const long extra = quiltest::PeakResidentKilobytes() - before;
        const std::string line = std::to_string(extra) + " " + quiltest::FailureMessage(result);
        (void)!write(channel[1], line.data(), line.size());
        _exit(0);
    }
    close(channel[1]);
    std::string line;
    char buffer[512];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) line.append(buffer, std::size_t(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) return {"the child ended without a word", 0};
    return {line.substr(space + 1), std::stol(line.substr(0, space))};
}

class HostilePicture : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostilePicture, IsRefusedInOneLineWithinTheMemoryCeiling) {
    const Bytes bytes = GetParam().bytes();
    ASSERT_LT(bytes.size(), kLargestInput);
    const ChildImport run = importInChild(bytes);
    EXPECT_EQ(run.message, std::string("HOSTILE: ") + GetParam().message);
    EXPECT_LT(run.extraKilobytes, kMemoryCeilingKilobytes) << "kilobytes beyond the start";
}

const char* const kCorrupt = "the file is truncated or corrupt";

INSTANTIATE_TEST_SUITE_P(
    Headers, HostilePicture,
    ::testing::Values(
        HostileCase{"PngTextClaimingTwoGigabytes", [] { return withClaimingChunk("tEXt", 0x7ffffff0); }, kCorrupt},
        HostileCase{"PngCompressedTextClaimingTwoGigabytes", [] { return withClaimingChunk("zTXt", 0x7ffffff0); },
                    kCorrupt},
        HostileCase{"PngProfileClaimingTwoGigabytes", [] { return withClaimingChunk("iCCP", 0x7ffffff0); }, kCorrupt},
        HostileCase{"PngClaimingTheLargestSides",
                    [] {
                        return withPngSize(encodePng(twoBands(64, 64, {1, 2, 3}, {4, 5, 6})), 16384, 16384);
                    },
                    kCorrupt},
        HostileCase{"ProgressiveJpegClaiming9000By9000",
                    [] {
                        return withJpegSize(encodeJpeg(photoLike(400, 300), {85, true, 0}), 9000, 9000);
                    },
                    kCorrupt},
        HostileCase{"BaselineJpegClaiming16000By16000",
                    [] {
                        return withJpegSize(encodeJpeg(photoLike(400, 300), {85, false, 0}), 16000, 16000);
                    },
                    kCorrupt},
        HostileCase{"JpegCutToAThird", [] { return cutToAThird(encodeJpeg(photoLike(400, 300), 85)); }, kCorrupt},
        HostileCase{"ProgressiveJpegCutToAThird",
                    [] {
                        return cutToAThird(encodeJpeg(photoLike(400, 300), {85, true, 0}));
                    },
                    kCorrupt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace common
