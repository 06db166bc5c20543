// Parsing quilpc's options.
#include "programs/quilpc_options.h"

#include <system_error>

namespace programs {

std::variant<QuilpcOptions, std::string> parseQuilpcOptions(const std::vector<std::string>& args,
                                                            const std::filesystem::path& currentFolder) {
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
        if (arg.size() < 2 || arg[0] != '-') break;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--script") {
            if (!hasValue) return "--script needs a file";
            options.script = args[++at];
        } else if (arg == "--drive") {
            if (!hasValue) return "--drive needs a folder";
            options.drive = args[++at];
        } else {
            return "unknown option '" + arg + "'";
        }
    }
    for (; at < args.size(); ++at) {
        if (!options.commandLine.empty()) options.commandLine += ' ';
        options.commandLine += args[at];
    }
    if (options.help) return options;
    if (options.script && !options.headless) return "--script works only with --headless";
    std::error_code error;
    if (!std::filesystem::is_directory(options.drive, error)) {
        return "no such folder for drive C: '" + options.drive.string() + "'";
    }
    options.drive = std::filesystem::absolute(options.drive, error);
    if (options.script && !std::filesystem::is_regular_file(*options.script, error)) {
        return "no such script '" + options.script->string() + "'";
    }
    return options;
}

}  // namespace programs
