// The start of QUILCAP with words and paths: the split of ProgramPath into
// drive, directory, name and extension and their join into ScrPath and
// PalPath, and the comparison of a command word with its letter case folded.
#pragma once

#include <string>
#include <string_view>

namespace quilcap {

struct PathParts {
    std::string drive;      // "C:" or empty
    std::string directory;  // up to and including the last backslash or slash
    std::string name;
    std::string extension;  // from the last dot of the rest, the dot included
};

// The drive as the letter and colon at the front, the directory as
// everything after it up to and including the last backslash or slash, the
// extension as the rest from its last dot, the name as what lies between.
PathParts SplitPath(std::string_view path);
// Drive, directory (with a backslash after it unless it ends in one), name, extension.
std::string JoinPath(const PathParts& parts);

// ProgramPath holds at most 79 characters and its directory at most 65. A
// path that does not fit counts as no path at all, as under DOS before 3.0:
// a cut path could name another folder.
inline constexpr size_t kMaxProgramPath = 79;
inline constexpr size_t kMaxDirectory = 65;
std::string FittedProgramPath(std::string_view path);

// A file in the program's folder: the program's name and extension replaced.
std::string PathBesideProgram(std::string_view programPath, std::string_view name, std::string_view extension);
// The screen and palette paths: the program's name becomes QUILTON, its
// extension .SCR or .PAL.
std::string CapturePath(std::string_view programPath, std::string_view extension);

// The whole argument equals the word, letters a..z folded to A..Z on both
// sides and every other byte compared as it is.
bool CommandWordEquals(std::string_view argument, std::string_view word);

}  // namespace quilcap
