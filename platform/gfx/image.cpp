// Saved rectangles of the screen: a 4-byte header (width - 1 and height - 1 as
// little-endian 16-bit words) followed by the pixels row by row. Pixels off the
// screen read as 0 and are not written back.
#include <cstdlib>
#include <utility>

#include "platform/gfx/graphics.h"

namespace gfx {

namespace {

using PutOperation = uint8_t (*)(uint8_t screen, uint8_t saved);

// Indexed by the put operation constant, so the order must run from COPY_PUT to NOT_PUT. Each
// entry takes the screen pixel and the saved pixel and returns the new screen pixel.
constexpr PutOperation kPutOperations[] = {
    [](uint8_t, uint8_t saved) { return saved; },                           // COPY_PUT
    [](uint8_t screen, uint8_t saved) { return uint8_t(screen ^ saved); },  // XOR_PUT
    [](uint8_t screen, uint8_t saved) { return uint8_t(screen | saved); },  // OR_PUT
    [](uint8_t screen, uint8_t saved) { return uint8_t(screen & saved); },  // AND_PUT
    [](uint8_t, uint8_t saved) { return uint8_t(~saved); },                 // NOT_PUT
};

// Low byte first, the order readWord expects.
void writeWord(uint8_t* at, unsigned value) {
    at[0] = uint8_t(value & 0xFF);
    at[1] = uint8_t((value >> 8) & 0xFF);
}

unsigned readWord(const uint8_t* at) { return unsigned(at[0]) | (unsigned(at[1]) << 8); }

}  // namespace

// Corners may come in either order. For example, (10,10)-(19,14) needs 4 + 10*5 = 54 bytes. The
// size is computed even while graphics is closed.
unsigned Graphics::imagesize(int left, int top, int right, int bottom) const {
    const auto width = unsigned(std::abs(right - left) + 1);
    const auto height = unsigned(std::abs(bottom - top) + 1);
    return kImageHeaderBytes + width * height;
}

// Writes exactly imagesize bytes for the same corners, so the buffer must hold that many.
// Off-screen pixels come from getpixel as 0.
void Graphics::getimage(int left, int top, int right, int bottom, void* buffer) const {
    if (!active_ || buffer == nullptr) return;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    auto* out = static_cast<uint8_t*>(buffer);
    writeWord(out, unsigned(right - left));
    writeWord(out + 2, unsigned(bottom - top));
    out += kImageHeaderBytes;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) *out++ = uint8_t(getpixel(x, y));
    }
}

void Graphics::putimage(int left, int top, const void* buffer, int op) {
    if (!active_ || buffer == nullptr) return;
    // An unknown operation falls back to a plain copy.
    if (op < COPY_PUT || op > NOT_PUT) op = COPY_PUT;
    const PutOperation combine = kPutOperations[op];
    const auto* in = static_cast<const uint8_t*>(buffer);
    // The size comes from the header, so one buffer can be put anywhere; a header of (9,4) is read
    // as 10 by 5.
    const int width = int(readWord(in)) + 1;
    const int height = int(readWord(in + 2)) + 1;
    in += kImageHeaderBytes;
    uint8_t* pixels = screen();
    for (int row = 0; row < height; ++row) {
        const int y = top + row;
        // `in` advances for every saved pixel, clipped or not, so the rows stay aligned when part
        // of the image is off screen.
        for (int column = 0; column < width; ++column, ++in) {
            const int x = left + column;
            if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) continue;
            uint8_t& pixel = pixels[y * kScreenWidth + x];
            pixel = combine(pixel, *in);
        }
    }
}

}  // namespace gfx
