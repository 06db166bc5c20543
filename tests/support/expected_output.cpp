/*
 * Computes the expected ANSI text by running the converter's own steps in order: palette,
 * reduction to base colours, the optional edit, the cell scan and the text output. The sample
 * variant only reads the two sample files from the source folder and passes them on.
 */
#include "tests/support/expected_output.h"

#include "common/palette_file.h"
#include "converter/engine/cells/scan.h"
#include "converter/engine/colour/base_colours.h"
#include "converter/engine/colour/reduction.h"
#include "converter/engine/output/ansi_text.h"
#include "tests/support/process_run.h"

namespace quiltest {

std::string ExpectedSampleOutput(int16_t shadeMode, const PictureEdit& edit) {
    return ExpectedOutput(ReadFile(SourceDir() / "sample" / "QUILTON.SCR"),
                          ReadFile(SourceDir() / "sample" / "QUILTON.PAL"), shadeMode, edit);
}

std::string ExpectedOutput(std::string pixels, const std::string& palBytes, int16_t shadeMode,
                           const PictureEdit& edit) {
    // The screen is made exactly 64000 bytes, cut short or padded with zeros, whatever the file's
    // length.
    pixels.resize(64000, '\0');
    common::Palette work{};
    // Each palette byte keeps only its low six bits, and a short palette leaves the remaining
    // entries zero.
    for (size_t i = 0; i < work.size() && i < palBytes.size(); ++i) work[i] = uint8_t(palBytes[i]) & 63;
    common::Palette shown{};
    quilton::engine::BuildShownPalette(work, shown);
    quilton::engine::RemapTable remap{};
    quilton::engine::BuildRemapTable(shown, remap);
    // The span aliases the string's buffer, so the remap and the edit change the pixels in place
    // and the scan sees both.
    std::span<uint8_t> screen(reinterpret_cast<uint8_t*>(pixels.data()), pixels.size());
    quilton::engine::RemapPixels(screen, remap);
    if (edit) edit(screen);

    quilton::engine::CellTemplates templates{};
    quilton::engine::InitCellTemplates(templates);
    quilton::engine::MemoryTextSink sink;
    quilton::engine::writeAnsiText(quilton::engine::ScanCells(screen, templates, shadeMode),
                                   quilton::engine::TextLayout{}, sink);
    return sink.contents();
}

}  // namespace quiltest
