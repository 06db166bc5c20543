/*
 * Holds programs under their upper-case full DOS path, with '/' read as '\'. add derives that path
 * and replaces an entry with the same path. find compares exactly after the same normalisation.
 * search turns a typed word into candidate paths and asks find for each in order.
 */
#include "platform/pc/dos/private/program_registry.h"

#include <algorithm>

#include "platform/pc/calls/dos_text.h"

namespace pc {

namespace {

// Upper case with DOS's other path separator: what a path is compared as.
std::string upperCase(std::string_view text) {
    std::string out = asciiUpper(text);
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

// A dot counts only after the last '\' or ':': "C:\SUB.D\PROG" has no extension.
bool hasExtension(std::string_view path) {
    const size_t slash = path.find_last_of("\\:");
    const size_t dot = path.find_last_of('.');
    return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}

// "C:\SUB" and "X" give "C:\SUB\X"; "C:\" and "X" give "C:\X".
std::string withFolder(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (out.empty() || out.back() != '\\') out += '\\';
    return out + std::string(name);
}

}  // namespace

std::string ProgramRegistry::fullPath(std::string_view name) {
    std::string path = upperCase(name);
    if (!hasExtension(path)) path += ".EXE";
    // "\BIN\X" becomes "C:\BIN\X.EXE". A name with a colon keeps its own drive and only gains
    // ".EXE".
    if (path.find(':') == std::string::npos) path = withFolder("C:\\", path[0] == '\\' ? path.substr(1) : path);
    return path;
}

void ProgramRegistry::add(std::string_view name, ProgramMain main, uint16_t paragraphs) {
    const std::string path = fullPath(name);
    // Registering the same full path again replaces the earlier program in place.
    auto found = std::find_if(programs_.begin(), programs_.end(), [&](auto& p) { return p.path == path; });
    RegisteredProgram program{path, std::move(main), paragraphs};
    if (found != programs_.end()) {
        *found = std::move(program);
    } else {
        programs_.push_back(std::move(program));
    }
}

// Linear and exact: the text gets no drive or extension added, only upper case and backslashes.
const RegisteredProgram* ProgramRegistry::find(std::string_view fullPathText) const {
    const std::string path = upperCase(fullPathText);
    for (const auto& program : programs_) {
        if (program.path == path) return &program;
    }
    return nullptr;
}

const RegisteredProgram* ProgramRegistry::search(std::string_view word, std::string_view currentFolder) const {
    const std::string name = upperCase(word);
    if (name.empty()) return nullptr;
    std::vector<std::string> places;
    const std::string folder = upperCase(currentFolder);
    // A name with a colon is tried only where it points; the root fallback applies only to bare
    // names.
    if (name.find(':') != std::string::npos) {
        places.push_back(name);
        // "C:NAME" names the drive's current folder; programs live in the root, so it is looked for there.
        if (name.size() > 2 && name[1] == ':' && name[2] != '\\') places.back().insert(2, "\\");
    } else if (name[0] == '\\') {
        // "\X" takes the drive of the current folder: with "C:\SUB" it is "C:\X".
        places.push_back(folder.substr(0, 2) + name);
    } else {
        places.push_back(withFolder(folder, name));
        // "quilton" in "C:\SUB" tries C:\SUB\QUILTON.COM, C:\SUB\QUILTON.EXE, C:\QUILTON.COM, then
        // C:\QUILTON.EXE. "SUB\X" is tried only relative to the current folder.
        if (name.find('\\') == std::string::npos) places.push_back(withFolder("C:\\", name));
    }
    for (const std::string& place : places) {
        const std::vector<std::string> candidates = hasExtension(place)
                                                        ? std::vector<std::string>{place}
                                                        : std::vector<std::string>{place + ".COM", place + ".EXE"};
        for (const std::string& candidate : candidates) {
            if (const RegisteredProgram* program = find(candidate)) return program;
        }
    }
    return nullptr;
}

}  // namespace pc
