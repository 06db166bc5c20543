// The converter page's module: quilconv for one picture, called from the
// page's worker. The worker puts the picture (and a .SCR's .PAL) in the
// current folder of the module's memory file system and passes quilconv's
// options as its command line would; the module answers with the bytes
// quilconv would write, or with quilconv's message. It links the picture
// engine and the importer only.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/picture_import.h"
#include "common/version.h"
#include "converter/engine/conversion/picture_files.h"
#include "converter/engine/options/option_help.h"
#include "converter/engine/options/options.h"

namespace {

using namespace quilton;

// What the last call produced; the worker reads it before the next call.
struct PageResult {
    std::string text;
    std::vector<uint8_t> preview;
    std::string message;
    std::string fileName;
};

PageResult result;

enum Status : int {
    kConverted = 0,
    kPictureFailed = 1,  // the message is quilconv's about the input
    kBadOptions = 2,     // the message is quilconv's about the command line
    kInformation = 3,    // the message is the help or the version
};

std::vector<std::string> splitArguments(std::string_view joined) {
    // One argument after another, each ended by a NUL.
    std::vector<std::string> arguments;
    std::size_t start = 0;
    for (std::size_t end; (end = joined.find('\0', start)) != std::string_view::npos; start = end + 1) {
        arguments.emplace_back(joined.substr(start, end - start));
    }
    return arguments;
}

// A command line that asks for what a page does not do.
std::string refusal(const engine::QuilconvOptions& options, std::string_view picture) {
    if (options.output) return "-o is not for the page: the result is offered as a download";
    if (options.preview) return "--preview is not for the page: the page shows the result";
    if (options.jobs != 0) return "-j is not for the page: it converts one picture at a time";
    for (const std::string& input : options.inputs) {
        if (input != picture) return input + " is not an option; the page converts the picture chosen";
    }
    return {};
}

int answer(Status status, std::string message) {
    result.message = std::move(message);
    return status;
}

// With `utf8Copy` the text is made for a clipboard: UTF-8 as --utf8 makes it,
// without the SAUCE record.
int convert(std::string_view joinedArguments, const std::string& picture, bool utf8Copy) {
    result = PageResult{};
    std::vector<std::string> arguments = splitArguments(joinedArguments);
    arguments.push_back(picture);
    common::Result<engine::QuilconvOptions> options = engine::parseQuilconvOptions(arguments);
    if (!options) return answer(kBadOptions, options.error().message);
    if (options->help) return answer(kInformation, engine::quilconvUsage());
    if (options->version) return answer(kInformation, "quilconv " + std::string(common::kVersion));
    if (std::string refused = refusal(*options, picture); !refused.empty()) return answer(kBadOptions, refused);
    if (utf8Copy) {
        options->conversion.encoding = engine::TextEncoding::Utf8;
        options->conversion.sauce.reset();
    }

    const engine::Converter converter(options->conversion);
    const common::Result<common::IndexedPicture> source =
        common::importPicture(picture, picture, engine::importHeightFor(converter.settings()));
    if (!source) return answer(kPictureFailed, source.error().message);
    common::Result<engine::ConvertedFiles> files = engine::convertPicture(*source, converter, !utf8Copy, picture);
    if (!files) return answer(kPictureFailed, files.error().message);
    result.text = std::move(files->text);
    result.preview = std::move(files->preview);
    result.fileName = std::filesystem::path(picture).stem().string() + ".ANS";
    return kConverted;
}

}  // namespace

extern "C" {

// `arguments`: quilconv's options, each ended by a NUL; `picture`: the
// picture's file name in the current folder; `utf8Copy`: see convert().
// Returns a Status.
EMSCRIPTEN_KEEPALIVE int quilconvPage(const char* arguments, int argumentsSize, const char* picture, int utf8Copy) {
    try {
        return convert(std::string_view(arguments, std::size_t(argumentsSize)), picture, utf8Copy != 0);
    } catch (const std::bad_alloc&) {
        return answer(kPictureFailed, std::string(picture) + ": " + std::string(engine::kOutOfMemoryMessage));
    }
}

EMSCRIPTEN_KEEPALIVE const char* quilconvPageText() { return result.text.data(); }
EMSCRIPTEN_KEEPALIVE int quilconvPageTextSize() { return int(result.text.size()); }
EMSCRIPTEN_KEEPALIVE const uint8_t* quilconvPagePreview() { return result.preview.data(); }
EMSCRIPTEN_KEEPALIVE int quilconvPagePreviewSize() { return int(result.preview.size()); }
EMSCRIPTEN_KEEPALIVE const char* quilconvPageMessage() { return result.message.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* quilconvPageFileName() { return result.fileName.c_str(); }

}  // extern "C"
