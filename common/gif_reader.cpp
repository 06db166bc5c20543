// GIF through giflib: the first picture of the file, on its logical screen
// (the area outside that picture takes the background colour). Every giflib
// call is checked; rows go to the sink as they are decoded, interlaced or not.
#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/picture_readers.h"

namespace common {

namespace {

// The read callback giflib calls. UserData is the ByteSource given to DGifOpen. A negative length
// reads nothing, and a short count is passed back unchanged.
int readFromSource(GifFileType* gif, GifByteType* data, int length) {
    auto* source = static_cast<ByteSource*>(gif->UserData);
    return int(source->read({data, std::size_t(std::max(length, 0))}));
}

// Lets unique_ptr close the file on every path, including a thrown exception. Any error from
// closing is ignored.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

void check(int status) {
    if (status != GIF_OK) throwCorrupt();
}

// The transparent entry of the graphic control extension, or -1.
int transparentIndexOf(GifFileType* gif) {
    int code = 0;
    GifByteType* block = nullptr;
    check(DGifGetExtension(gif, &code, &block));
    int transparent = -1;
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
        GraphicsControlBlock control{};
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent = control.TransparentColor;
    }
    while (block != nullptr) check(DGifGetExtensionNext(gif, &block));
    return transparent;
}

// The order in which an interlaced picture stores its rows.
std::vector<int> rowOrder(int height, bool interlaced) {
    std::vector<int> order;
    order.reserve(std::size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) order.push_back(y);
        return order;
    }
    constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass]) order.push_back(y);
    return order;
}

}  // namespace

void readGif(ByteSource& source, PictureSink& sink) {
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, readFromSource, &error));
    if (!gif) throwCorrupt();

    int transparent = -1;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    // Extensions before the first image are read. A later control block's transparent index
    // replaces an earlier one. A terminator before any image is an error.
    do {
        check(DGifGetRecordType(gif.get(), &record));
        if (record == EXTENSION_RECORD_TYPE) {
            const int found = transparentIndexOf(gif.get());
            if (found >= 0) transparent = found;
        }
        if (record == TERMINATE_RECORD_TYPE) throwCorrupt();
    } while (record != IMAGE_DESC_RECORD_TYPE);
    check(DGifGetImageDesc(gif.get()));

    const GifImageDesc& frame = gif->Image;
    if (frame.Left < 0 || frame.Top < 0 || frame.Width <= 0 || frame.Height <= 0) throwCorrupt();
    PictureFormat format;
    format.indexed = true;
    // The logical screen is enlarged when the frame reaches past it.
    format.width = std::max(gif->SWidth, frame.Left + frame.Width);
    format.height = std::max(gif->SHeight, frame.Top + frame.Height);
    // The frame's own colour map is used first, then the global one. With neither, entry n becomes
    // grey (n, n, n).
    const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (colours != nullptr && colours->Colors != nullptr) {
        for (int i = 0; i < colours->ColorCount && i < 256; ++i) {
            format.palette[std::size_t(i) * 3] = colours->Colors[i].Red;
            format.palette[std::size_t(i) * 3 + 1] = colours->Colors[i].Green;
            format.palette[std::size_t(i) * 3 + 2] = colours->Colors[i].Blue;
        }
    } else {
        for (std::size_t i = 0; i < format.palette.size(); ++i) format.palette[i] = uint8_t(i / 3);
    }
    if (transparent >= 0 && transparent < 256) format.opacity[std::size_t(transparent)] = 0;
    sink.begin(format);

    const auto background = uint8_t(gif->SBackGroundColor);
    // DGifGetLine fills only the frame's columns, so the columns outside the frame keep the
    // background index in every row.
    std::vector<uint8_t> row(std::size_t(format.width), background);
    // All rows above and below the frame go to the sink first, so the sink receives rows out of
    // order.
    for (int y = 0; y < format.height; ++y)
        if (y < frame.Top || y >= frame.Top + frame.Height) sink.plainRow(y, background);
    for (int y : rowOrder(frame.Height, frame.Interlace)) {
        check(DGifGetLine(gif.get(), &row[std::size_t(frame.Left)], frame.Width));
        sink.indexedRow(frame.Top + y, row);
    }
}

}  // namespace common
