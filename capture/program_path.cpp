/*
 * Splits a program path into drive, directory, name and extension, and joins the parts again with
 * a new name and extension to place the QUILTON files in the program's folder. It also rejects
 * paths too long to keep, and compares command words with letter case folded.
 */
#include "capture/program_path.h"

#include "platform/pc/calls/dos_text.h"

namespace quilcap {

PathParts SplitPath(std::string_view path) {
    PathParts parts;
    // A drive is taken only from the first two characters: "C:X.EXE" gives "C:", and a colon
    // anywhere else stays in the rest.
    if (path.size() >= 2 && path[1] == ':') {
        parts.drive = std::string(path.substr(0, 2));
        path.remove_prefix(2);
    }
    const size_t slash = path.find_last_of("\\/");
    if (slash != std::string_view::npos) {
        parts.directory = std::string(path.substr(0, slash + 1));
        path.remove_prefix(slash + 1);
    }
    // The dot is searched for only after the directory is removed, so a dot in a folder name is
    // never an extension: "A.B\QUILCAP" has none.
    const size_t dot = path.find_last_of('.');
    if (dot != std::string_view::npos) {
        parts.extension = std::string(path.substr(dot));
        path = path.substr(0, dot);
    }
    parts.name = std::string(path);
    return parts;
}

std::string JoinPath(const PathParts& parts) {
    std::string path = parts.drive;
    if (!parts.directory.empty()) {
        path += parts.directory;
        if (path.back() != '\\' && path.back() != '/') path += '\\';
    }
    return path + parts.name + parts.extension;
}

std::string FittedProgramPath(std::string_view path) {
    if (path.size() > kMaxProgramPath || SplitPath(path).directory.size() > kMaxDirectory) return {};
    return std::string(path);
}

std::string PathBesideProgram(std::string_view programPath, std::string_view name, std::string_view extension) {
    PathParts parts = SplitPath(programPath);
    parts.name = std::string(name);
    parts.extension = std::string(extension);
    return JoinPath(parts);
}

std::string CapturePath(std::string_view programPath, std::string_view extension) {
    return PathBesideProgram(programPath, "QUILTON", extension);
}

bool CommandWordEquals(std::string_view argument, std::string_view word) {
    return pc::asciiUpper(argument) == pc::asciiUpper(word);
}

}  // namespace quilcap
