// The picture importer shared by SHOW and quilconv: PNG, GIF, JPEG, BMP, PCX
// and a raw .SCR with its .PAL become a picture of palette indices that the
// mode 13h screen can show. A 320 x 200 picture keeps its pixel grid; any other
// is fitted to the screen's shape, area-averaged and reduced to 256 colours.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/palette_file.h"
#include "common/result.h"
#include "common/screen_file.h"

namespace common {

// A picture of palette indices, `width` x `height`, row by row from the top;
// palette components on the display's 6-bit scale (0..63).
struct IndexedPicture {
    int width = kScreenWidth;     // always 320
    int height = kScreenHeight;   // 200, or more with ImportHeight::KeepShape
    std::vector<uint8_t> pixels;  // width * height bytes
    Palette palette{};
    ScreenImage screen() const;  // the first 200 rows (black below a shorter picture)
};

enum class ImportHeight {
    Screen,     // fitted into 320 x 200
    KeepShape,  // 320 wide and as many rows as the shape needs (a multiple of 8, at least 200)
};

// Limits that keep decoding within bounded memory and time.
inline constexpr int kMaxPictureSide = 16384;   // pixels, either side of any source picture
inline constexpr int kMaxKeepShapeRows = 8000;  // rows of a KeepShape picture; taller shapes are fitted into it

// The picture, or an input failure (out of memory when that is what failed)
// in one clear line that names the file and what is wrong.
Result<IndexedPicture> importPicture(const std::filesystem::path& path, ImportHeight height = ImportHeight::Screen);

// The same, with `name` in messages in place of the path as given.
Result<IndexedPicture> importPicture(const std::filesystem::path& path, std::string_view name, ImportHeight height);

// The same from a stream already open (standard input, a pipe): read as
// common/stream_input.h says, the descriptor left open; `name` is used in messages.
Result<IndexedPicture> importPictureStream(int descriptor, std::string_view name,
                                           ImportHeight height = ImportHeight::Screen);

// The same from bytes already in memory (standard input, fuzzing); `name` is used in messages.
// A raw .SCR needs its .PAL beside it, so only importPicture reads one.
Result<IndexedPicture> importPictureBytes(std::span<const uint8_t> bytes, std::string_view name,
                                          ImportHeight height = ImportHeight::Screen);

}  // namespace common
