// PNG through libpng, row by row: libpng's errors come back here by longjmp,
// so a damaged file never ends the process. Interlaced pictures are read pass
// by pass and each pass's pixels go straight to their places.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <memory>
#include <vector>

#include "common/picture_readers.h"

namespace common {

namespace {

// What libpng may allocate for one chunk (a text, a colour profile, its
// decompressed form): far more than any real one holds, far less than a
// hostile header claims.
constexpr png_alloc_size_t kChunkMemoryLimit = 16u << 20;
// Ancillary chunks (texts, sPLT, unknown ones) kept before the rest are skipped.
constexpr png_uint_32 kChunkCacheLimit = 1000;

constexpr std::size_t kChunkHeaderBytes = 8;  // length and type
constexpr std::size_t kChunkCrcBytes = 4;

void readFromSource(png_structp png, png_bytep data, size_t length) {
    auto* source = static_cast<ByteSource*>(png_get_io_ptr(png));
    if (!source->readExactly({data, length})) png_error(png, "truncated");
    // A chunk that claims more than the file has left is damaged: refused
    // before anything is allocated for it or read through.
    if ((png_get_io_state(png) & PNG_IO_MASK_LOC) == PNG_IO_CHUNK_HDR && length == kChunkHeaderBytes) {
        const uint64_t claimed = png_get_uint_31(png, data);
        const uint64_t left = source->size() - source->position();
        if (claimed + kChunkCrcBytes > left) png_error(png, "chunk longer than the file");
    }
}

[[noreturn]] void failByJump(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void ignoreWarning(png_structp, png_const_charp) {}

struct PngReadGuard {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReadGuard() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

// Opaque RGB from RGBA: each pixel shown over black.
void flattenOverBlack(std::vector<uint8_t>& row, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned alpha = row[i * 4 + 3];
        for (std::size_t c = 0; c < 3; ++c) row[i * 3 + c] = uint8_t((row[i * 4 + c] * alpha + 127) / 255);
    }
}

}  // namespace

// Everything that changes after setjmp lives here, behind a pointer that does
// not, so nothing is left indeterminate when libpng jumps back.
struct PngRead {
    std::vector<uint8_t> row;
    PictureFormat format;
    png_uint_32 width = 0, height = 0;
    bool withAlpha = false;
    int passes = 1;
};

void readPng(ByteSource& source, PictureSink& sink) {
    PngReadGuard guard;
    guard.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failByJump, ignoreWarning);
    if (guard.png == nullptr) throw DecodeError("out of memory");
    guard.info = png_create_info_struct(guard.png);
    if (guard.info == nullptr) throw DecodeError("out of memory");
    png_structp const png = guard.png;
    png_infop const info = guard.info;
    const auto state = std::make_unique<PngRead>();
    PngRead& s = *state;

    if (setjmp(png_jmpbuf(png)) != 0) throwCorrupt();
    // Our own limits decide the picture's size (with a message naming it), not libpng's.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_set_chunk_malloc_max(png, kChunkMemoryLimit);
    png_set_chunk_cache_max(png, kChunkCacheLimit);
    png_set_read_fn(png, &source, readFromSource);
    png_read_info(png, info);

    s.width = png_get_image_width(png, info);
    s.height = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    s.format.width = int(std::min<png_uint_32>(s.width, 0x7fffffff));
    s.format.height = int(std::min<png_uint_32>(s.height, 0x7fffffff));
    s.format.indexed = colourType == PNG_COLOR_TYPE_PALETTE;
    if (s.format.indexed) {
        png_colorp entries = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &entries, &count) == 0) throwCorrupt();
        for (int i = 0; i < count && i < 256; ++i) {
            s.format.palette[i * 3] = entries[i].red;
            s.format.palette[i * 3 + 1] = entries[i].green;
            s.format.palette[i * 3 + 2] = entries[i].blue;
        }
        png_bytep alpha = nullptr;
        int alphaCount = 0;
        if (png_get_tRNS(png, info, &alpha, &alphaCount, nullptr) != 0 && alpha != nullptr)
            for (int i = 0; i < alphaCount && i < 256; ++i) s.format.opacity[i] = alpha[i];
        if (bitDepth < 8) png_set_packing(png);
    } else {
        if (bitDepth == 16) png_set_strip_16(png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(png);
        png_set_expand(png);
    }
    sink.begin(s.format);
    png_read_update_info(png, info);
    s.withAlpha = !s.format.indexed && png_get_channels(png, info) == 4;
    s.row.resize(png_get_rowbytes(png, info));
    s.passes = png_get_interlace_type(png, info) == PNG_INTERLACE_NONE ? 1 : 7;

    for (int pass = 0; pass < s.passes; ++pass) {
        const bool whole = s.passes == 1;
        const png_uint_32 columns = whole ? s.width : PNG_PASS_COLS(s.width, pass);
        const png_uint_32 rows = whole ? s.height : PNG_PASS_ROWS(s.height, pass);
        if (columns == 0 || rows == 0) continue;
        const int xStart = whole ? 0 : int(PNG_PASS_START_COL(pass));
        const int xStep = whole ? 1 : int(1u << PNG_PASS_COL_SHIFT(pass));
        for (png_uint_32 r = 0; r < rows; ++r) {
            png_read_row(png, s.row.data(), nullptr);
            const int y = whole ? int(r) : int(PNG_ROW_FROM_PASS_ROW(r, pass));
            if (s.format.indexed) {
                sink.indexedRow(y, {s.row.data(), columns}, xStart, xStep);
            } else {
                if (s.withAlpha) flattenOverBlack(s.row, columns);
                sink.colourRow(y, {s.row.data(), std::size_t(columns) * 3}, xStart, xStep);
            }
        }
    }
}

}  // namespace common
