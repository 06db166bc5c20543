// The interpreter's internal commands: TYPE (a file's bytes to handle 1,
// unchanged, 512 at a time, up to its first Ctrl-Z), DIR (a listing in DOS's
// layout, from find first/next), CD/CHDIR, CLS, VER and EXIT.

#include <algorithm>
#include <cstdio>

#include "platform/pc/calls/dos_text.h"
#include "platform/pc/calls/dta_view.h"
#include "platform/pc/calls/file_attributes.h"
#include "platform/pc/calls/int21.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/shell/command_interpreter.h"
#include "platform/pc/shell/private/layout.h"

namespace pc {

namespace {

using namespace interpreter_layout;

constexpr uint8_t kEndOfFile = 0x1A;  // Ctrl-Z

// 1234567 -> "1,234,567"
std::string withThousands(uint64_t value) {
    // Commas are inserted from the right: "1234567" takes one at 4 ("1234,567"), then at 1
    // ("1,234,567").
    std::string digits = std::to_string(value);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(size_t(i), ",");
    return digits;
}

// The output is at most 127 characters; longer output is cut off by snprintf.
std::string format(const char* pattern, auto... values) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// A slash ends the word, so a switch is not part of it: "FILE.TXT/P" gives "FILE.TXT".
std::string_view firstWord(std::string_view text) {
    return text.substr(0, std::min(text.find_first_of(" \t/"), text.size()));
}

// One directory line: name, extension, size or <DIR>, date, time.
std::string listingLine(const std::string& name, uint8_t attribute, uint32_t size, uint16_t date, uint16_t time) {
    // "." and ".." are shown whole, with an empty extension.
    const size_t dot = (name == "." || name == "..") ? std::string::npos : name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    const std::string sizeText =
        (attribute & file_attribute::Directory) ? "<DIR>    " : format("%9s", withThousands(size).c_str());
    // DOS packed time and date: hour in bits 11-15, minute in 5-10; day in 0-4, month in 5-8,
    // years since 1980 in 9-15. Date 0x1AB1 and time 0x73C0 show as "05-17-93  2:30p"; hour 0
    // shows as 12a.
    const int hour = time >> 11;
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return format("%-8s %-3s %s %02d-%02d-%02d %2d:%02d%c\r\n", base.c_str(), extension.c_str(), sizeText.c_str(),
                  (date >> 5) & 0x0F, date & 0x1F, ((date >> 9) + 80) % 100, hour12, (time >> 5) & 0x3F,
                  hour < 12 ? 'a' : 'p');
}

}  // namespace

int CommandInterpreter::type(std::string_view arguments) {
    const std::string_view name = firstWord(arguments);
    if (name.empty()) {
        print("Required parameter missing\r\n");
        return 1;
    }
    // The name is written to the interpreter's path buffer because DOS reads it from PC memory.
    const auto opened =
        int21::openFile(machine_, writeAsciz(machine_.memory(), buffer(kPath), name), int21::Access::Read);
    if (!opened.ok()) {
        print("File not found\r\n");
        return 1;
    }
    for (;;) {
        const auto got = int21::readFile(machine_, opened.value, buffer(kFileBuffer), kFileBufferSize);
        // A read error or a zero-byte read ends the copy.
        if (!got.ok() || got.value == 0) break;
        // Ctrl-Z ends the text: what follows it (a SAUCE record, padding) is not shown.
        const auto bytes = machine_.memory().block(buffer(kFileBuffer), got.value);
        const auto length = uint16_t(std::find(bytes.begin(), bytes.end(), kEndOfFile) - bytes.begin());
        if (length > 0) int21::writeFile(machine_, kStandardOutput, buffer(kFileBuffer), length);
        // A Ctrl-Z inside this chunk ends the whole file, not just the chunk.
        if (length < got.value) break;
    }
    int21::closeFile(machine_, opened.value);
    return 0;
}

int CommandInterpreter::dir(std::string_view arguments) {
    std::string target(firstWord(arguments));
    // A drive that is not there is refused before any heading is shown.
    if (target.size() >= 2 && target[1] == ':') {
        // DOS numbers drives from 1, so the index gets 1 added. The call only checks the drive;
        // the folder text it writes is not used here.
        const int drive = driveIndex(target[0]);
        if (drive < 0 || !int21::currentDirectory(machine_, uint8_t(drive + 1), buffer(kFolder)).ok()) {
            print(kInvalidDrive);
            return 1;
        }
    }
    // A folder lists all of it; a name without an extension means any extension.
    const FarPtr path = writeAsciz(machine_.memory(), buffer(kPath), target.empty() ? "." : target);
    // Empty, ending in '\' or ':', or a directory according to its attributes all count as a
    // folder.
    const bool isFolder = target.empty() || target.back() == '\\' || target.back() == ':' || [&] {
        const auto attributes = int21::getAttributes(machine_, path);
        return attributes.ok() && (attributes.value & file_attribute::Directory);
    }();
    const size_t split = target.find_last_of("\\:");
    std::string folderPart = isFolder ? target : (split == std::string::npos ? "" : target.substr(0, split + 1));
    std::string pattern;
    if (isFolder) {
        // "C:" becomes "C:*.*"; a folder "SUB" becomes "SUB\*.*".
        pattern = target.empty() || target.back() == '\\' || target.back() == ':' ? target + "*.*" : target + "\\*.*";
    } else {
        pattern = target;
        // Only the last component is checked for a dot: "C:\X" becomes "C:\X.*".
        if (target.substr(split == std::string::npos ? 0 : split + 1).find('.') == std::string::npos) pattern += ".*";
    }

    std::string folder = currentFolder();
    if (!folderPart.empty()) {
        // Trailing backslashes are trimmed, except the one right after a drive colon, so "C:\"
        // stays the root.
        while (folderPart.size() > 1 && folderPart.back() == '\\' && folderPart[folderPart.size() - 2] != ':') {
            folderPart.pop_back();
        }
        folderPart = asciiUpper(folderPart);
        if (folderPart.size() >= 2 && folderPart[1] == ':') {
            folder = folderPart.size() == 2 ? currentFolder(folderPart[0] - 'A') : folderPart;
        } else {
            // With current folder "C:\SUB", "DOCS\" gives the heading "C:\SUB\DOCS" and "\DOCS"
            // gives "C:\DOCS".
            folder = folderPart[0] == '\\' ? folder.substr(0, 2) + folderPart
                                           : (folder.back() == '\\' ? folder : folder + "\\") + folderPart;
        }
    }
    print(format(" Volume in drive %c has no label\r\n", folder[0]));
    print(" Directory of " + folder + "\r\n\r\n");

    // Find first/next fill the DTA, so it must point at the buffer that DtaView reads before the
    // search starts.
    int21::setDta(machine_, buffer(kDta));
    // The Directory attribute makes subdirectories part of the listing too.
    if (!int21::findFirst(machine_, writeAsciz(machine_.memory(), buffer(kPath), pattern), file_attribute::Directory)
             .ok()) {
        print("File not found\r\n");
        return 1;
    }
    const DtaView found(machine_.memory(), buffer(kDta));
    unsigned files = 0;
    uint64_t bytes = 0;
    // A do-while loop, because findFirst has already filled in the first entry.
    do {
        print(listingLine(found.name(), found.attribute(), found.size(), found.date(), found.time()));
        ++files;
        bytes += found.size();
    } while (int21::findNext(machine_).ok());

    const int21::DiskSpace space = int21::diskFreeSpace(machine_, uint8_t(folder[0] - 'A' + 1));
    // Free bytes are sectors per cluster times free clusters times bytes per sector, or 0 when the
    // drive gives no valid answer.
    const uint64_t free =
        space.valid ? uint64_t(space.sectorsPerCluster) * space.freeClusters * space.bytesPerSector : 0;
    print(format("%9u file(s) %14s bytes\r\n", files, withThousands(bytes).c_str()));
    print(format("%24s %s bytes free\r\n", "", withThousands(free).c_str()));
    return 0;
}

int CommandInterpreter::changeDirectory(std::string_view arguments) {
    const std::string target(firstWord(arguments));
    if (target.empty() || (target.size() == 2 && target[1] == ':')) {
        // Setting bit 0x20 lower-cases the letter, so "a:" and "A:" both give 0. -1 asks for the
        // current drive.
        const int drive = target.empty() ? -1 : ((target[0] | 0x20) - 'a');
        print(currentFolder(drive) + "\r\n");
        return 0;
    }
    if (!int21::changeDirectory(machine_, writeAsciz(machine_.memory(), buffer(kPath), target)).ok()) {
        print("Invalid directory\r\n");
        return 1;
    }
    return 0;
}

int CommandInterpreter::clearScreen(std::string_view) {
    // The ANSI erase-display sequence; the screen clears only if the console acts on it.
    print("\x1B[2J");
    return 0;
}

int CommandInterpreter::version(std::string_view) {
    print("\r\nDOS Version 5.00\r\n");
    return 0;
}

int CommandInterpreter::exit(std::string_view) {
    // Only raises the flag; the interpreter does not stop inside this call.
    exitRequested_ = true;
    return 0;
}

}  // namespace pc
