/*
 * Turns one indexed picture into the bytes of its outputs for any front end. checkConvertible
 * rejects a picture whose height or steps do not fit, before any conversion work is done.
 * convertPicture then runs the converter, encodes the text and, only when asked, the preview.
 * Every failure comes back tagged with the input's name, and running out of memory anywhere in
 * conversion or encoding is caught and reported as an out-of-memory failure instead of escaping as
 * an exception.
 */
#include "converter/engine/conversion/picture_files.h"

#include <new>

#include "converter/engine/picture/picture_geometry.h"

namespace quilton::engine {

namespace {

using common::Result;

// A picture of this many rows can be converted: whole cell rows, at least the
// screen's, at most the importer's tallest (coordinates stay 16-bit).
bool convertibleHeight(int rows) {
    // All three conditions must hold: a height within range is still rejected when it is not a
    // whole number of cell rows.
    return rows % kCellHeight == 0 && rows >= common::kScreenHeight && rows <= common::kMaxKeepShapeRows;
}

}  // namespace

common::ImportHeight importHeightFor(const ConversionSettings& settings) {
    // tallRows asks the importer to keep the picture's shape; otherwise it is fitted to the
    // screen's height.
    return settings.tallRows ? common::ImportHeight::KeepShape : common::ImportHeight::Screen;
}

Result<void> checkConvertible(const common::IndexedPicture& picture, const ConversionSettings& settings) {
    // The height comes from the pixel count, so the height check and every step check below use
    // the same figure.
    const int rows = pictureRows(picture.pixels);
    if (!convertibleHeight(rows)) {
        return common::inputFailure("a picture " + std::to_string(rows) + " pixels high cannot be converted");
    }
    // Steps are checked in list order and the first one that does not fit is the failure returned.
    for (const Step& step : settings.steps) {
        if (Result<void> fits = checkStepFits(step, rows); !fits) return fits;
    }
    return {};
}

Result<ConvertedFiles> convertPicture(const common::IndexedPicture& picture, const Converter& converter,
                                      bool withPreview, std::string_view inputName) {
    const std::string name(inputName);
    // Checking first means a bad picture or step never reaches the converter; the check's failure
    // gets the input's name attached like every other.
    if (Result<void> fits = checkConvertible(picture, converter.settings()); !fits) return fits.error().about(name);
    // Conversion, text and preview all sit inside the try, so an allocation failure in any of them
    // becomes one named failure.
    try {
        const Conversion conversion = converter.convert(picture);
        ConvertedFiles files;
        files.text = converter.text(conversion);
        // Without a preview, files.preview stays empty.
        if (withPreview) {
            Result<std::vector<uint8_t>> preview = converter.preview(conversion);
            if (!preview) return preview.error().about(name);
            files.preview = std::move(*preview);
        }
        return files;
    } catch (const std::bad_alloc&) {
        return common::Failure{common::FailureKind::OutOfMemory, std::string(kOutOfMemoryMessage)}.about(name);
    }
}

}  // namespace quilton::engine
