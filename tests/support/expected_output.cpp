#include "tests/support/expected_output.h"

#include "common/palette_file.h"
#include "converter/ansi/scan.h"
#include "converter/colour/base_colours.h"
#include "converter/colour/reduction.h"
#include "tests/support/process_run.h"

namespace quiltest {

std::string ExpectedSampleOutput(int16_t shadeMode, const PictureEdit& edit) {
    return ExpectedOutput(ReadFile(SourceDir() / "sample" / "QUILTON.SCR"),
                          ReadFile(SourceDir() / "sample" / "QUILTON.PAL"), shadeMode, edit);
}

std::string ExpectedOutput(std::string pixels, const std::string& palBytes, int16_t shadeMode,
                           const PictureEdit& edit) {
    pixels.resize(64000, '\0');
    common::Palette work{};
    for (size_t i = 0; i < work.size() && i < palBytes.size(); ++i) work[i] = uint8_t(palBytes[i]) & 63;
    common::Palette shown{};
    quilton::BuildShownPalette(work, shown);
    quilton::RemapTable remap{};
    quilton::BuildRemapTable(shown, remap);
    std::span<uint8_t> screen(reinterpret_cast<uint8_t*>(pixels.data()), pixels.size());
    quilton::RemapPixels(screen, remap);
    if (edit) edit(screen);

    quilton::CellTemplates templates{};
    quilton::InitCellTemplates(templates);
    quilton::WriterState writer{};
    quilton::MemoryTextSink sink;
    sink.write("\x1b[0m\x1b[2J");
    quilton::ConvertPicture(screen, templates, shadeMode, writer, sink);
    return sink.contents();
}

}  // namespace quiltest
