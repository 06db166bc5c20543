// The importer's front: opens the file, tells its kind by content, runs the
// reader with a sink that fits the picture, and turns every failure into one
// line that names the file.
#include "common/picture_import.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>

#include "common/picture_readers.h"
#include "common/quantise.h"
#include "common/raw_picture.h"

namespace common {

namespace {

constexpr const char* kUnknownKind =
    "not a picture this program can read (PNG, GIF, BMP, PCX, JPEG or a raw .SCR with its .PAL)";

Failure failure(std::string_view name, const std::string& what) { return inputFailure(what).about(std::string(name)); }

PictureKind kindAtStart(ByteSource& source) {
    std::array<uint8_t, 16> first{};
    const std::size_t count = source.read(first);
    source.seek(0);
    return pictureKindOf({first.data(), count});
}

Result<IndexedPicture> decode(ByteSource& source, PictureKind kind, std::string_view name, ImportHeight height) {
    PictureSink sink(height, importDitherLevel());
    try {
        switch (kind) {
            case PictureKind::Png: readPng(source, sink); break;
            case PictureKind::Gif: readGif(source, sink); break;
            case PictureKind::Jpeg: readJpeg(source, sink); break;
            case PictureKind::Bmp: readBmp(source, sink); break;
            case PictureKind::Pcx: readPcx(source, sink); break;
            case PictureKind::Unknown: return failure(name, kUnknownKind);
        }
        return sink.finish();
    } catch (const DecodeError& error) {
        return failure(name, error.what());
    } catch (const std::bad_alloc&) {
        return Failure{FailureKind::OutOfMemory, "there is not enough memory to read the picture"}.about(
            std::string(name));
    }
}

}  // namespace

ScreenImage IndexedPicture::screen() const {
    ScreenImage image{};
    uint8_t black = 0;
    for (std::size_t i = 0; i < kPaletteEntries; ++i) {
        if (palette[i * 3] == 0 && palette[i * 3 + 1] == 0 && palette[i * 3 + 2] == 0) {
            black = uint8_t(i);
            break;
        }
    }
    image.fill(black);
    std::copy_n(pixels.begin(), std::min(pixels.size(), image.size()), image.begin());
    return image;
}

Result<IndexedPicture> importPicture(const std::filesystem::path& path, ImportHeight height) {
    return importPicture(path, path.string(), height);
}

Result<IndexedPicture> importPicture(const std::filesystem::path& path, std::string_view name, ImportHeight height) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return failure(name, "this is a folder, not a picture");
    FileSource source;
    if (!source.open(path)) return failure(name, std::string("cannot open the file (") + std::strerror(errno) + ")");
    if (source.size() == 0) return failure(name, "the file is empty");
    const PictureKind kind = kindAtStart(source);
    if (kind == PictureKind::Unknown && hasRawPictureName(path)) return importRawPicture(path, name, source.size());
    return decode(source, kind, name, height);
}

Result<IndexedPicture> importPictureBytes(std::span<const uint8_t> bytes, std::string_view name, ImportHeight height) {
    if (bytes.empty()) return failure(name, "the file is empty");
    MemorySource source(bytes);
    return decode(source, kindAtStart(source), name, height);
}

}  // namespace common
