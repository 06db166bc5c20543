// Screen files: PNG through libpng, raw dumps and the UTF-8 text screen.
#include "platform/host/screen_files.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "common/cp437_utf8.h"
#include "platform/pc/bios/video.h"
#include "platform/pc/core/machine.h"

namespace host {

namespace {

[[noreturn]] void cannotWrite(const std::filesystem::path& file) {
    throw std::runtime_error("cannot write " + file.string());
}

// Creates or truncates the file. A failed open or a failed write leaves the stream failed, so one
// check after the write covers both cases.
void writeBytes(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) cannotWrite(file);
}

// Lets unique_ptr close the FILE on every way out, including the throws from cannotWrite.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

void writePng(const std::filesystem::path& file, const RgbPicture& picture) {
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.string().c_str(), "wb"));
    if (!out) cannotWrite(file);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // The info struct is made only when the write struct exists. On either failure, destroy is
    // given whatever png holds.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        cannotWrite(file);
    }
    // Three bytes a pixel, in red, green, blue order, reused for every row.
    std::vector<uint8_t> row(std::size_t(picture.width) * 3);
    // libpng reports errors by longjmp; nothing with a destructor lives between here and the end.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        cannotWrite(file);
    }
    png_init_io(png, out.get());
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        const uint32_t* source = &picture.pixels[std::size_t(y) * std::size_t(picture.width)];
        for (int x = 0; x < picture.width; ++x) {
            // Pixels are 0x00RRGGBB, so the shifts by 16, 8 and 0 pick red, green and blue, and
            // the top byte is dropped.
            row[std::size_t(x) * 3] = uint8_t(source[x] >> 16);
            row[std::size_t(x) * 3 + 1] = uint8_t(source[x] >> 8);
            row[std::size_t(x) * 3 + 2] = uint8_t(source[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The flush surfaces a failure in buffered data that libpng's own writes did not report.
    if (std::fflush(out.get()) != 0) cannotWrite(file);
}

void writeSnapshot(const pc::Machine& machine, const std::filesystem::path& file) {
    RgbPicture picture;
    // renderScreen's cursorOn defaults to false, so the snapshot has no text cursor.
    renderScreen(machine, picture);
    writePng(file, picture);
}

void writeScreenDump(const pc::Machine& machine, const std::string& name) {
    // The .SCR file gets the graphics memory as it stands, whatever the current mode is.
    writeBytes(name + ".SCR", machine.memory().block(pc::FarPtr{pc::kGraphicsSegment, 0}.linear(), pc::kGraphicsBytes));
    writeBytes(name + ".PAL", pc::VideoCard::of(machine).dac());
}

std::string textScreenUtf8(const pc::Machine& machine) {
    const auto screen = machine.memory().block(pc::FarPtr{pc::kTextSegment, 0}.linear(), pc::kTextBytes);
    std::string text;
    std::vector<uint8_t> characters(kTextColumns);
    for (int row = 0; row < kTextRows; ++row) {
        for (int column = 0; column < kTextColumns; ++column) {
            // Each cell is a character byte followed by an attribute byte; only the character
            // bytes are taken.
            characters[std::size_t(column)] = screen[std::size_t(row * kTextColumns + column) * 2];
        }
        std::string line = common::cp437GlyphsToUtf8(characters);
        // A line of blanks makes find_last_not_of return npos, and npos + 1 wraps to 0, so the
        // whole line is erased. Empty cells are trimmed as well, because they become spaces.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line;
        text += '\n';
    }
    return text;
}

void writeTextScreen(const pc::Machine& machine, const std::filesystem::path& file) {
    const std::string text = textScreenUtf8(machine);
    // The string's bytes are viewed as uint8_t for writeBytes.
    writeBytes(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace host
