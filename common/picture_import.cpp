// The importer's front: opens the file, tells its kind by content, runs the
// reader with a sink that fits the picture, and turns every failure into one
// line that names the file.
#include "common/picture_import.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>

#include "common/picture_readers.h"
#include "common/quantise.h"
#include "common/raw_picture.h"
#include "common/stream_input.h"

namespace common {

namespace {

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
            case PictureKind::Unknown: return failure(name, std::string(kNotAPicture));
        }
        return sink.finish();
    } catch (const DecodeError& error) {
        return failure(name, error.what());
    } catch (const std::bad_alloc&) {
        return Failure{FailureKind::OutOfMemory, "there is not enough memory to read the picture"}.about(
            std::string(name));
    }
}

// A pipe, a FIFO or a device cannot be measured or read twice: it is read as a
// stream. Opened without waiting, so that a FIFO nobody writes to is given up
// on after a while instead of holding the open for ever.
Result<IndexedPicture> importStream(const std::filesystem::path& path, std::string_view name, ImportHeight height) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return failure(name, std::string("cannot open the file (") + std::strerror(errno) + ")");
    Result<IndexedPicture> picture = importPictureStream(descriptor, name, height);
    ::close(descriptor);
    return picture;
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
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status)) return failure(name, "this is a folder, not a picture");
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return importStream(path, name, height);
    }
    FileSource source;
    if (!source.open(path)) return failure(name, std::string("cannot open the file (") + std::strerror(errno) + ")");
    if (source.size() == 0) return failure(name, "the file is empty");
    // A capture's pixels may begin with any bytes, another format's signature too.
    if (isRawScreenPair(path, source.size())) return importRawPicture(path, name, source.size());
    const PictureKind kind = kindAtStart(source);
    if (kind == PictureKind::Unknown && hasRawPictureName(path)) return importRawPicture(path, name, source.size());
    return decode(source, kind, name, height);
}

Result<IndexedPicture> importPictureStream(int descriptor, std::string_view name, ImportHeight height) {
    const Result<std::vector<uint8_t>> bytes = readPictureStream(descriptor, name);
    if (!bytes) return bytes.error();
    return importPictureBytes(*bytes, name, height);
}

Result<IndexedPicture> importPictureBytes(std::span<const uint8_t> bytes, std::string_view name, ImportHeight height) {
    if (bytes.empty()) return failure(name, "the file is empty");
    MemorySource source(bytes);
    return decode(source, kindAtStart(source), name, height);
}

}  // namespace common
