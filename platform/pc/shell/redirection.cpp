/*
 * Turns a command line's redirection signs into a Redirection and swaps handles 0 and 1 for the
 * named files. splitRedirections copies every other character into the command and keeps the last
 * input and output name. StandardHandles saves a duplicate of each standard handle before forcing
 * it onto a file, and restore puts the saved ones back in reverse order. Each redirect is paired
 * with a restore around one command.
 */
#include "platform/pc/shell/private/redirection.h"

#include "platform/pc/calls/dos_error.h"
#include "platform/pc/calls/dos_text.h"
#include "platform/pc/calls/int21.h"
#include "platform/pc/core/machine.h"

namespace pc {

namespace {

constexpr uint16_t kStandardInput = 0;
constexpr uint16_t kStandardOutput = 1;
constexpr std::string_view kFileNotFound = "File not found\r\n";
constexpr std::string_view kCreationError = "File creation error\r\n";

// A file name ends at a blank, another redirection sign or '|'.
bool endsName(char c) { return c == ' ' || c == '\t' || c == '<' || c == '>' || c == '|'; }

}  // namespace

RedirectedLine splitRedirections(std::string_view line) {
    RedirectedLine split;
    size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (c != '<' && c != '>') {
            split.command += c;
            ++at;
            continue;
        }
        // "<<" is not a form: the second '<' ends an empty name, which makes the line invalid.
        const bool append = c == '>' && at + 1 < line.size() && line[at + 1] == '>';
        at += append ? 2 : 1;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        const size_t start = at;
        while (at < line.size() && !endsName(line[at])) ++at;
        const std::string name(line.substr(start, at - start));
        // Scanning goes on after an empty name, so the rest of the line is still split.
        if (name.empty()) split.valid = false;
        // A later sign of the same kind overwrites the name, so the last one counts.
        if (c == '<') {
            split.redirection.input = name;
        } else {
            split.redirection.output = name;
            split.redirection.append = append;
        }
        // "DIR>LIST.TXT /W" becomes the command "DIR  /W".
        split.command += ' ';  // "DIR>LIST.TXT /W" keeps its words apart
    }
    return split;
}

std::optional<std::string_view> StandardHandles::redirect(const Redirection& redirection) {
    if (!redirection.input.empty()) {
        const DosResult<uint16_t> file =
            int21::openFile(machine_, writeAsciz(machine_.memory(), path_, redirection.input), int21::Access::Read);
        // Input is taken first, so on this failure nothing has been saved yet.
        if (!file.ok() || !take(kStandardInput, file.value)) return kFileNotFound;
    }
    if (!redirection.output.empty()) {
        const std::optional<uint16_t> file = openOutput(redirection);
        if (!file || !take(kStandardOutput, *file)) {
            // Undoes the input redirection already made.
            restore();
            return kCreationError;
        }
    }
    return std::nullopt;
}

std::optional<uint16_t> StandardHandles::openOutput(const Redirection& redirection) {
    const FarPtr name = writeAsciz(machine_.memory(), path_, redirection.output);
    if (redirection.append) {
        const DosResult<uint16_t> existing = int21::openFile(machine_, name, int21::Access::Write);
        if (existing.ok()) {
            // An existing file is written from its end.
            int21::seek(machine_, existing.value, 0, int21::SeekFrom::End);
            return existing.value;
        }
        // Only a missing file falls through to creation; any other error fails.
        if (existing.error != dos_error::kFileNotFound) return std::nullopt;
    }
    const DosResult<uint16_t> created = int21::createFile(machine_, name);
    if (!created.ok()) return std::nullopt;
    return created.value;
}

// The standard handle keeps a copy of what it was, then becomes the file;
// the file's own handle is not needed any more.
bool StandardHandles::take(uint16_t standard, uint16_t file) {
    // The copy is taken first so the original stays reachable. With no free handle the standard
    // handle is left as it was.
    const DosResult<uint16_t> copy = int21::duplicateHandle(machine_, standard);
    if (copy.ok()) {
        saved_.push_back({standard, copy.value});
        int21::forceDuplicateHandle(machine_, file, standard);
    }
    // Closed either way: after the forced duplicate, the standard handle alone keeps the file
    // open.
    int21::closeFile(machine_, file);
    return copy.ok();
}

void StandardHandles::restore() {
    // Last taken, first undone.
    for (auto saved = saved_.rbegin(); saved != saved_.rend(); ++saved) {
        int21::forceDuplicateHandle(machine_, saved->copy, saved->standard);
        // Frees the handle the copy held.
        int21::closeFile(machine_, saved->copy);
    }
    // Cleared so a second restore does nothing.
    saved_.clear();
}

}  // namespace pc
