// The readers of each picture kind. Each reads from the source's current
// position, hands the sink the format and then the rows, and throws
// DecodeError when the picture cannot be read.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/byte_source.h"
#include "common/picture_sink.h"

namespace common {

enum class PictureKind { Unknown, Png, Gif, Jpeg, Bmp, Pcx };

inline constexpr std::string_view kNotAPicture =
    "not a picture this program can read (PNG, GIF, BMP, PCX, JPEG or a raw .SCR with its .PAL)";

// The kind by the first bytes of the file.
PictureKind pictureKindOf(std::span<const uint8_t> firstBytes);

void readPng(ByteSource& source, PictureSink& sink);
void readGif(ByteSource& source, PictureSink& sink);
void readJpeg(ByteSource& source, PictureSink& sink);
void readBmp(ByteSource& source, PictureSink& sink);
void readPcx(ByteSource& source, PictureSink& sink);

}  // namespace common
