#include "converter/batch/input_reading.h"

#include <algorithm>
#include <filesystem>

#include "common/palette_file.h"
#include "common/screen_file.h"
#include "converter/batch/options.h"

namespace quilton::batch {

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// NAME.PAL beside NAME.SCR, in either case of the extension.
std::optional<fs::path> PaletteBeside(const fs::path& screen) {
    for (const char* extension : {".PAL", ".pal", ".Pal"}) {
        fs::path palette = screen;
        palette.replace_extension(extension);
        if (fs::is_regular_file(palette)) return palette;
    }
    return std::nullopt;
}

InputRead Failure(std::string error) { return InputRead{std::nullopt, std::move(error)}; }

}  // namespace

InputRead ReadInputPicture(const std::string& input, bool) {
    if (input == kStandardStream) return Failure("pictures on standard input must be PNG, GIF, BMP, PCX or JPEG");
    const fs::path path(input);
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return Failure(fs::exists(path, error) ? "not a file" : "no such file");
    if (Lower(path.extension().string()) != ".scr") return Failure("not a raw .SCR picture");
    const std::optional<fs::path> palettePath = PaletteBeside(path);
    if (!palettePath) return Failure("its palette " + path.stem().string() + ".PAL is not beside it");
    const std::optional<common::ScreenImage> screen = common::loadScreenFile(path);
    if (!screen) return Failure("cannot be read");
    const std::optional<common::Palette> palette = common::loadPaletteFile(*palettePath);
    if (!palette) return Failure("its palette " + palettePath->filename().string() + " cannot be read");
    SourcePicture picture;
    picture.pixels.assign(screen->begin(), screen->end());
    picture.palette = *palette;
    return InputRead{std::move(picture), {}};
}

}  // namespace quilton::batch
