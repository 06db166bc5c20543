#include "programs/show_program.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/picture_import.h"
#include "platform/pc/calls/dos_text.h"
#include "platform/pc/calls/int10.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/crt/runtime.h"

namespace programs {

namespace {

// Bytes read through DOS before SHOW gives up on a file: far more than any
// picture the importer accepts needs.
constexpr size_t kMaxFileBytes = size_t(64) << 20;
constexpr uint16_t kPaletteTable = 0x0100;  // in SHOW's own segment, for the BIOS block call

enum class ReadOutcome { Read, Missing, TooLarge };

ReadOutcome ReadWholeFile(pc::Runtime& runtime, const std::string& name, std::vector<uint8_t>& bytes) {
    pc::Stream* stream = runtime.fopen(name, "rb");
    if (stream == nullptr) return ReadOutcome::Missing;
    // Measured first, so that a file too large is refused before it is read.
    const bool measured = runtime.fseek(stream, 0, SEEK_END) == 0;
    const int32_t size = measured ? runtime.ftell(stream) : -1;
    if (size > int32_t(kMaxFileBytes)) {
        runtime.fclose(stream);
        return ReadOutcome::TooLarge;
    }
    if (measured) runtime.fseek(stream, 0, SEEK_SET);
    if (size > 0) bytes.reserve(size_t(size));
    uint8_t chunk[4096];
    for (;;) {
        const size_t got = runtime.fread(chunk, 1, sizeof chunk, stream);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > kMaxFileBytes) {
            runtime.fclose(stream);
            return ReadOutcome::TooLarge;
        }
        if (got < sizeof chunk) break;
    }
    runtime.fclose(stream);
    return ReadOutcome::Read;
}

// The name of the palette beside a raw picture: the same name with .PAL.
std::string PaletteBeside(const std::string& screen) { return screen.substr(0, screen.size() - 4) + ".PAL"; }

bool IsRawPicture(const std::string& name) {
    return name.size() > 4 && pc::asciiUpper(name.substr(name.size() - 4)) == ".SCR";
}

// The picture or one line saying why there is none.
common::Result<common::IndexedPicture> Load(pc::Runtime& runtime, const std::string& name) {
    std::vector<uint8_t> bytes;
    switch (ReadWholeFile(runtime, name, bytes)) {
        case ReadOutcome::Missing: return common::inputFailure("the file cannot be opened").about(name);
        case ReadOutcome::TooLarge: return common::inputFailure("the file is too large to be a picture").about(name);
        case ReadOutcome::Read: break;
    }
    if (!IsRawPicture(name)) return common::importPictureBytes(bytes, name);

    // A raw picture: the pixels as they are (a short file leaves the rest
    // black), the palette beside it with each component's low 6 bits.
    std::vector<uint8_t> palette;
    const std::string paletteName = PaletteBeside(name);
    if (ReadWholeFile(runtime, paletteName, palette) != ReadOutcome::Read) {
        return common::inputFailure("the palette beside the picture cannot be opened").about(paletteName);
    }
    common::IndexedPicture picture;
    picture.pixels.assign(common::kScreenBytes, 0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), common::kScreenBytes), picture.pixels.begin());
    for (size_t i = 0; i < picture.palette.size() && i < palette.size(); ++i) {
        picture.palette[i] = uint8_t(palette[i] & common::kComponentMask);
    }
    return picture;
}

void Show(pc::Machine& machine, uint16_t segment, const common::IndexedPicture& picture) {
    pc::int10::setMode(machine, 0x13);
    const common::ScreenImage screen = picture.screen();
    machine.memory().copyIn(pc::FarPtr{pc::kGraphicsSegment, 0}.linear(), screen);
    const pc::FarPtr table{segment, kPaletteTable};
    machine.memory().copyIn(table.linear(), picture.palette);
    pc::int10::setColourBlock(machine, 0, common::kPaletteEntries, table);
}

}  // namespace

int ShowMain(pc::Machine& machine, const pc::ProgramContext& context) {
    pc::Runtime runtime(machine);
    if (context.args.empty()) {
        runtime.fputs("Usage: SHOW FILE   (a .SCR with its .PAL, or a PNG, GIF, BMP, PCX or JPEG picture)\n",
                      runtime.standardError());
        return 1;
    }
    const common::Result<common::IndexedPicture> loaded = Load(runtime, context.args[0]);
    if (!loaded) {
        runtime.fputs("SHOW: " + loaded.error().message + "\n", runtime.standardError());
        return 1;
    }
    Show(machine, context.codeSegment, *loaded);
    // A key through DOS: while it waits, DOS idles and a resident program may act.
    if (runtime.conio().getch() == 0) runtime.conio().getch();
    pc::int10::setMode(machine, 0x03);
    return 0;
}

}  // namespace programs
