/*
 * Keeps quilpc's description, options, exit statuses and script commands in one set of tables and
 * renders them two ways. quilpcHelp lays them out as plain text columns for --help. quilpcManual
 * turns the same rows into roff .TP paragraphs under a .TH header for a section 1 page. A row
 * added to a table therefore shows up in both outputs, and quilpcOptionRows hands the option table
 * to other callers.
 */
#include "programs/quilpc_help.h"

#include "common/help_text.h"

namespace programs {

namespace {

constexpr std::string_view kDescription =
    "The virtual PC. With a command line (QUILTON, TYPE FILE, DIR, CD) it runs that one command and exits with its "
    "status; without one it shows a C:\\> prompt until EXIT.";

// Rows are printed in this order in both the help text and the manual, where option terms are set
// in bold.
constexpr HelpRow kOptions[] = {
    {"--headless", "no window: input comes from the script, time is virtual"},
    {"--script FILE",
     "the script of a headless run (none: an empty script; -: standard input; a pipe or FIFO is read to its end)"},
    {"--drive DIR", "the folder that is drive C: (default: the current folder)"},
    {"--help, -h", "this text"},
    {"--version", "the version"},
};

// Status terms are short, so the help table gives them an 8-wide column, and the manual prints
// them without bold.
constexpr HelpRow kStatuses[] = {
    {"0, 1", "the program's own status (QUILTON: 0 written or Quit, 1 a start-up check or the graphics set-up failed)"},
    {"2", "a bad command line or script, no display, or the window was closed"},
    {"3", "the script ended while the program waited for input"},
    {"70",
     "machine fault: the program did something the virtual PC cannot carry out, or a host file could not be written"},
};

constexpr std::string_view kScriptIntroduction =
    "Script commands, one a line. '#' at the start of a line, or after a blank, starts a comment, except in `type` "
    "and `run`, whose text runs to the line end:";

constexpr HelpRow kScriptCommands[] = {
    {"machine KEY=VALUE ...",
     "before any input: mouse=on|off|iret, display=08|none, ega=colour|mono|none, equipment=colour|mono|none"},
    {"run COMMAND LINE", "types the line and Enter at the prompt"},
    {"move X Y", "the pointer to pixel (X, Y), or cell in text mode"},
    {"press X Y [BUTTON]", "a button down there: left, right, middle or both"},
    {"release X Y [BUTTON]", "a button up (without a name: every button)"},
    {"click X Y [BUTTON]", "press, then release"},
    {"key NAME", "a character, enter, esc, space, tab, backspace, f1..f10, up, down, left, right, ctrl+t, alt+x, ..."},
    {"type TEXT", "the characters of TEXT as keys"},
    {"wait MS", "MS milliseconds of virtual time"},
    {"snapshot FILE.png", "the screen as the user sees it"},
    {"dump NAME", "NAME.SCR and NAME.PAL: display memory and colours"},
    {"text FILE", "the text screen as 25 lines of UTF-8"},
};

// Printed after the command table in both outputs, as the closing paragraph of the script section.
constexpr std::string_view kScriptTiming =
    "Each input command is carried out at an input poll of the program once it has polled again after the previous "
    "input; outputs and waits at the next poll.";

// Rows with their terms in a column of `width` after two blanks.
std::string table(std::span<const HelpRow> rows, std::size_t width) {
    std::string out;
    for (const HelpRow& row : rows) {
        // Worked example: "  --help, -h" is 12 characters, so with width 17 it is padded to 17. "
        // machine KEY=VALUE ..." is 23, so with width 28 it is padded to 28. A term of width-1 or
        // more still gets two blanks, so the text starts past the column.
        std::string term = "  " + std::string(row.term);
        term.resize(std::max(term.size() + 2, width), ' ');
        // The same width is also passed to wrappedText along with the row's text.
        out += term + common::wrappedText(row.text, width);
    }
    return out;
}

std::string manualRows(std::span<const HelpRow> rows, bool bold) {
    std::string out;
    for (const HelpRow& row : rows) {
        // The term is escaped by roffText before the \fB and \fR font escapes are added, so those
        // escapes reach the page unescaped.
        const std::string term = common::roffText(row.term);
        // Each .TP makes the term the tag line and the text its indented paragraph.
        out += ".TP\n" + (bold ? "\\fB" + term + "\\fR" : term) + "\n" + common::roffText(row.text) + "\n";
    }
    return out;
}

}  // namespace

// The span views the namespace-level array, so it stays valid for the whole run.
std::span<const HelpRow> quilpcOptionRows() { return kOptions; }

std::string quilpcHelp() {
    // Order of the help text: usage line, description, options, exit statuses, then the script
    // section.
    std::string text = std::string(kQuilpcUsage) + "\n\n" + common::wrappedText(kDescription, 0) + "\n";
    text += table(kOptions, 17) + "\nExit status:\n" + table(kStatuses, 8) + "\n";
    text += common::wrappedText(kScriptIntroduction, 0) + table(kScriptCommands, 28) +
            common::wrappedText(kScriptTiming, 0);
    return text;
}

std::string quilpcManual(std::string_view version) {
    // The version goes into the .TH source field that man shows in the page footer.
    std::string page = ".TH QUILPC 1 \"\" \"quilton " + std::string(version) + "\" \"User Commands\"\n";
    page += ".SH NAME\nquilpc \\- the virtual PC that runs QUILTON, QUILCAP and SHOW\n";
    // The synopsis is written by hand, not built from kOptions, so it must be kept in step with
    // that table and kQuilpcUsage. The \\- escapes print the option dashes as hyphens.
    page +=
        ".SH SYNOPSIS\n.B quilpc\n.RB [ \\-\\-headless ]\n.RB [ \\-\\-script\n.IR FILE ]\n"
        ".RB [ \\-\\-drive\n.IR DIR ]\n.RI [ \"COMMAND LINE\" ]\n";
    page += ".SH DESCRIPTION\n" + common::roffText(kDescription) + "\n";
    page += ".SH OPTIONS\n" + manualRows(kOptions, true);
    page += ".SH EXIT STATUS\n" + manualRows(kStatuses, false);
    page += ".SH SCRIPTS\n" + common::roffText(kScriptIntroduction) + "\n" + manualRows(kScriptCommands, true);
    page += ".PP\n" + common::roffText(kScriptTiming) + "\n";
    return page;
}

}  // namespace programs
