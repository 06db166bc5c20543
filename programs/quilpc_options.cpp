// Parsing quilpc's options.
#include "programs/quilpc_options.h"

#include <system_error>

#include "platform/host/printable_text.h"
#include "platform/host/script.h"

namespace programs {

namespace {

// Caps how much of a user-given path is echoed back in an error message.
constexpr std::size_t kShownPathLength = 200;

}  // namespace

// Options are read until "--" or the first word that is not an option; every word after that is
// joined with single spaces into commandLine. Worked example: --headless DIR /W gives headless set
// and the command line "DIR /W".
common::Result<QuilpcOptions> parseQuilpcOptions(const std::vector<std::string>& args,
                                                 const std::filesystem::path& currentFolder) {
    const auto fail = common::usageFailure;
    QuilpcOptions options;
    options.drive = currentFolder;
    std::size_t at = 0;
    for (; at < args.size(); ++at) {
        const std::string& arg = args[at];
        const bool hasValue = at + 1 < args.size();
        if (arg == "--") {
            ++at;
            break;
        }
        // A lone "-" or any word not starting with '-' ends the options and becomes the start of
        // the command line.
        if (arg.size() < 2 || arg[0] != '-') break;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--script") {
            if (!hasValue) return fail("--script needs a file");
            // The next word is taken as the value even when it starts with '-'.
            options.script = args[++at];
        } else if (arg == "--drive") {
            if (!hasValue) return fail("--drive needs a folder");
            options.drive = args[++at];
        } else {
            return fail("unknown option '" + host::printableExcerpt(arg) + "'");
        }
    }
    for (; at < args.size(); ++at) {
        if (!options.commandLine.empty()) options.commandLine += ' ';
        options.commandLine += args[at];
    }
    // Help and version skip the checks below, so they work even with a bad --drive.
    if (options.help || options.version) return options;
    if (options.script && !options.headless) return fail("--script works only with --headless");
    std::error_code error;
    // Any error while checking also counts as not a folder.
    if (!std::filesystem::is_directory(options.drive, error)) {
        return fail("no such folder for drive C: '" + host::printableExcerpt(options.drive.string(), kShownPathLength) +
                    "'");
    }
    // Made absolute only after the folder is known to exist; an error here is ignored.
    options.drive = std::filesystem::absolute(options.drive, error);
    // The standard-input marker names no file, so the existence and folder checks are skipped for
    // it.
    if (options.script && *options.script != host::kStandardInputScript) {
        const std::string shown = host::printableExcerpt(options.script->string(), kShownPathLength);
        // Anything that can be read will do: a file, a pipe, a FIFO, /dev/stdin.
        if (!std::filesystem::exists(*options.script, error)) return fail("no such script '" + shown + "'");
        if (std::filesystem::is_directory(*options.script, error))
            return fail("the script '" + shown + "' is a folder");
    }
    return options;
}

}  // namespace programs
