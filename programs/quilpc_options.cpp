// Parsing quilpc's options.
#include "programs/quilpc_options.h"

#include <system_error>

#include "platform/host/printable_text.h"
#include "platform/host/script.h"

namespace programs {

namespace {

constexpr std::size_t kShownPathLength = 200;

}  // namespace

const char* quilpcHelp() {
    return R"(usage: quilpc [--headless] [--script FILE] [--drive DIR] [COMMAND LINE]

The virtual PC. With a command line (QUILTON, TYPE FILE, DIR, CD) it runs
that one command and exits with its status; without one it shows a C:\>
prompt until EXIT.

  --headless     no window: input comes from the script, time is virtual
  --script FILE  the script of a headless run (none: an empty script; -:
                 standard input; a pipe or FIFO is read to its end)
  --drive DIR    the folder that is drive C: (default: the current folder)
  --help, -h     this text

Exit status:
  0, 1  the program's own status (QUILTON: 0 written or Quit, 1 a start-up
        check or the graphics set-up failed)
  2     a bad command line or script, no display, or the window was closed
  3     the script ended while the program waited for input
  70    machine fault: the program did something the virtual PC cannot carry
        out, or a host file could not be written

Script commands, one a line. '#' at the start of a line, or after a blank,
starts a comment, except in `type` and `run`, whose text runs to the line end:
  machine KEY=VALUE ...     before any input: mouse=on|off|iret, display=08|none,
                            ega=colour|mono|none, equipment=colour|mono|none
  run COMMAND LINE          types the line and Enter at the prompt
  move X Y                  the pointer to pixel (X, Y), or cell in text mode
  press X Y [BUTTON]        a button down there: left, right, middle or both
  release X Y [BUTTON]      a button up (without a name: every button)
  click X Y [BUTTON]        press, then release
  key NAME                  a character, enter, esc, space, tab, backspace,
                            f1..f10, up, down, left, right, ctrl+t, alt+x, ...
  type TEXT                 the characters of TEXT as keys
  wait MS                   MS milliseconds of virtual time
  snapshot FILE.png         the screen as the user sees it
  dump NAME                 NAME.SCR and NAME.PAL: display memory and colours
  text FILE                 the text screen as 25 lines of UTF-8
Each input command is carried out at an input poll of the program once it has
polled again after the previous input; outputs and waits at the next poll.)";
}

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
        if (arg.size() < 2 || arg[0] != '-') break;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--script") {
            if (!hasValue) return fail("--script needs a file");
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
    if (options.help) return options;
    if (options.script && !options.headless) return fail("--script works only with --headless");
    std::error_code error;
    if (!std::filesystem::is_directory(options.drive, error)) {
        return fail("no such folder for drive C: '" + host::printableExcerpt(options.drive.string(), kShownPathLength) +
                    "'");
    }
    options.drive = std::filesystem::absolute(options.drive, error);
    if (options.script && *options.script != host::kStandardInputScript) {
        const std::string shown = host::printableExcerpt(options.script->string(), kShownPathLength);
        // Anything that can be read will do: a file, a pipe, a FIFO, /dev/stdin.
        if (!std::filesystem::exists(*options.script, error)) return fail("no such script '" + shown + "'");
        if (std::filesystem::is_directory(*options.script, error)) return fail("the script '" + shown + "' is a folder");
    }
    return options;
}

}  // namespace programs
