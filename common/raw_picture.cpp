/*
 * Recognises and loads a raw screen picture, a .SCR file of exactly 64000 bytes with a palette
 * file beside it. The quick test and the import search the same palette names in the same order,
 * so they agree on which palette belongs to a picture. The import then reads the pixels and
 * converts that palette.
 */
#include "common/raw_picture.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "common/raw_file.h"

namespace common {

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The palette's names to try: with the extension written in the same letter
// case as the picture's (.Scr -> .Pal), then in capitals, then in small letters.
std::vector<std::filesystem::path> paletteCandidates(const std::filesystem::path& picture) {
    const std::string extension = picture.extension().string();  // ".scr" in some letter case
    std::string sameCase = ".pal";
    // Each letter of the extension after the dot sets the case of the matching letter of ".pal":
    // ".Scr" gives ".Pal" and ".sCR" gives ".pAL".
    for (std::size_t i = 1; i < 4 && i < extension.size(); ++i)
        if (std::isupper(static_cast<unsigned char>(extension[i]))) sameCase[i] = char(std::toupper(sameCase[i]));
    std::vector<std::filesystem::path> candidates;
    for (const char* ending : {sameCase.c_str(), ".PAL", ".pal"}) {
        std::filesystem::path candidate = picture;
        candidate.replace_extension(ending);
        // ".SCR" and ".scr" give a same-case name equal to a later one. The duplicate is dropped,
        // so each name is tested once and the first stays the one named in messages.
        if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end())
            candidates.push_back(candidate);
    }
    return candidates;
}

// The message becomes an input failure prefixed with the picture's name, as "NAME: message".
Failure failure(std::string_view name, const std::string& what) { return inputFailure(what).about(std::string(name)); }

}  // namespace

bool hasRawPictureName(const std::filesystem::path& path) { return lowerCase(path.extension().string()) == ".scr"; }

bool isRawScreenPair(const std::filesystem::path& path, uint64_t fileSize) {
    if (!hasRawPictureName(path) || fileSize != kScreenBytes) return false;
    const auto candidates = paletteCandidates(path);
    // The error_code overload makes a missing or inaccessible candidate count as absent instead of
    // throwing.
    return std::any_of(candidates.begin(), candidates.end(), [](const std::filesystem::path& p) {
        std::error_code error;
        return std::filesystem::is_regular_file(p, error);
    });
}

Result<IndexedPicture> importRawPicture(const std::filesystem::path& path, std::string_view name, uint64_t fileSize) {
    if (fileSize != kScreenBytes)
        return failure(name, "a raw .SCR picture is " + std::to_string(kScreenBytes) + " bytes; this file has " +
                                 std::to_string(fileSize));
    const auto candidates = paletteCandidates(path);
    const auto palettePath = std::find_if(candidates.begin(), candidates.end(), [](const std::filesystem::path& p) {
        std::error_code error;
        return std::filesystem::is_regular_file(p, error);
    });
    // With no palette found, the message names the first candidate, the one in the picture's own
    // letter case.
    if (palettePath == candidates.end())
        return failure(name, "its palette " + candidates.front().filename().string() + " is not beside it");
    IndexedPicture picture;
    picture.pixels.resize(kScreenBytes);
    const auto pixelsRead = readFilePrefix(path, picture.pixels);
    // A file that has shrunk since fileSize was taken, or reads short, fails here rather than
    // leaving pixels at zero.
    if (!pixelsRead || *pixelsRead != kScreenBytes) return failure(name, "the file cannot be read");
    const auto palette = loadPaletteFile(*palettePath);
    if (!palette) return failure(name, "its palette " + palettePath->filename().string() + " cannot be read");
    picture.palette = sixBitPalette(*palette);
    return picture;
}

}  // namespace common
