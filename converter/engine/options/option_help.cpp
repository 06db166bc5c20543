/*
 * Builds quilconv's help text, the README's option table and the roff manual page from the one
 * option table, so all three list the same options. Help and manual walk the sections in kSections
 * order and, within each section, the table's own order, adding the section's note after its
 * entries. The Markdown table lists every entry in table order, without sections. The introduction
 * and closing texts are shared: the help shows them as written, and the manual reflows each into
 * one paragraph.
 */
#include "converter/engine/options/option_help.h"

#include <string_view>

#include "common/help_text.h"
#include "converter/engine/options/option_table.h"

namespace quilton::engine {

namespace {

constexpr std::size_t kOptionIndent = 2;
// Descriptions start at this column; a label too long to leave one space before it gets a line of
// its own, and its description starts on the next line at this column.
constexpr std::size_t kDescriptionColumn = 25;

constexpr std::string_view kIntroduction = R"(usage: quilconv IN... [options]

Converts pictures into text pictures of code page 437 characters in the 16
text colours with ANSI escape sequences, as QUILTON does, with no window.
IN is a PNG, GIF, BMP, PCX or JPEG picture, or a raw NAME.SCR (320 x 200, one
colour register a pixel) with NAME.PAL beside it; - reads standard input.
Without options the text is what QUILTON writes to QUIL.ANS after Next on
every bar and the shade style.
)";

constexpr std::string_view kClosing = R"(
Each output is written whole or not at all. Exit status: 0 when every input
was converted, 1 when one or more failed (each is named), 2 for a bad command
line (nothing is written).
)";

// An entry is shown only under its own section, so any section left out of this list would drop
// its options from both the help and the manual.
constexpr OptionSection kSections[] = {OptionSection::Output, OptionSection::Stages, OptionSection::Matching,
                                       OptionSection::Batches};

// "-o, --output OUT"
std::string optionLabel(const OptionEntry& entry) {
    std::string label;
    // Names are joined by commas and the value follows only once, after the last name, giving "-o,
    // --output OUT".
    for (std::string_view name : entry.names) label += (label.empty() ? "" : ", ") + std::string(name);
    if (entry.takesValue()) label += " " + entry.value;
    return label;
}

}  // namespace

std::string quilconvUsage() {
    std::string text(kIntroduction);
    for (OptionSection section : kSections) {
        text += "\n" + std::string(sectionTitle(section)) + "\n";
        for (const OptionEntry& entry : quilconvOptionTable()) {
            if (entry.section != section) continue;
            const std::string label = std::string(kOptionIndent, ' ') + optionLabel(entry);
            // Example: "  -o, --output OUT" is 18 characters, so 7 spaces pad it to column 25; "
            // --line C@X1,Y1,X2,Y2[,X3,Y3...]" is too long, so its description starts on the next
            // line.
            if (label.size() + 1 > kDescriptionColumn) {
                text += label + "\n" + std::string(kDescriptionColumn, ' ');
            } else {
                text += label + std::string(kDescriptionColumn - label.size(), ' ');
            }
            text += common::wrappedText(entry.help, kDescriptionColumn);
        }
        if (const std::string note = sectionNote(section); !note.empty()) {
            // The note is indented like the labels rather than like the descriptions.
            text += std::string(kOptionIndent, ' ') + common::wrappedText(note, kOptionIndent);
        }
    }
    return text + std::string(kClosing);
}

std::string quilconvOptionsMarkdown() {
    std::string table = "| option | effect |\n|---|---|\n";
    for (const OptionEntry& entry : quilconvOptionTable()) {
        std::string names;
        for (std::string_view name : entry.names) {
            std::string shown(name);
            // Here each name carries the value, giving "`-o OUT`, `--output OUT`", unlike the help
            // label, where the value follows only the last name.
            if (entry.takesValue()) shown += " " + entry.value;
            names += (names.empty() ? "" : ", ") + ("`" + shown + "`");
        }
        std::string summary(entry.summary);
        // A | inside a value would end the cell.
        std::string escaped;
        // Choice options show their values joined by |, as in "--preview-cells 8|9", so each | is
        // escaped in the names cell.
        for (char c : names) escaped += c == '|' ? std::string("\\|") : std::string(1, c);
        table += "| " + escaped + " | " + summary + " |\n";
    }
    return table;
}

namespace {

using common::roffText;

// The introduction's prose, past the usage line, joined into one paragraph.
std::string introductionProse() {
    // Skips the usage line and the blank line after it; newlines become spaces, and the space left
    // by the final newline is trimmed below.
    std::string_view text = kIntroduction.substr(kIntroduction.find("\n\n") + 2);
    std::string prose;
    for (char c : text) prose += c == '\n' ? ' ' : c;
    while (!prose.empty() && prose.back() == ' ') prose.pop_back();
    return prose;
}

}  // namespace

std::string quilconvManual(std::string_view version) {
    // The date field of the title line is left empty, so the page carries only the version passed
    // in.
    std::string page = ".TH QUILCONV 1 \"\" \"quilton " + std::string(version) + "\" \"User Commands\"\n";
    page += ".SH NAME\nquilconv \\- convert pictures into ANSI text pictures\n";
    page += ".SH SYNOPSIS\n.B quilconv\n.IR IN ...\n.RI [ options ]\n";
    page += ".SH DESCRIPTION\n" + roffText(introductionProse()) + "\n";
    page += ".SH OPTIONS\n";
    for (OptionSection section : kSections) {
        page += ".SS " + roffText(sectionTitle(section)) + "\n";
        for (const OptionEntry& entry : quilconvOptionTable()) {
            if (entry.section != section) continue;
            std::string label;
            for (std::string_view name : entry.names)
                label += (label.empty() ? "" : ", ") + ("\\fB" + roffText(name) + "\\fR");
            if (entry.takesValue()) label += " \\fI" + roffText(entry.value) + "\\fR";
            page += ".TP\n" + label + "\n" + roffText(entry.help) + "\n";
        }
        if (const std::string note = sectionNote(section); !note.empty()) page += ".PP\n" + roffText(note) + "\n";
    }
    std::string closing(kClosing);
    // The closing text's newlines become spaces; its leading space, from the newline it opens
    // with, is cut by find_first_not_of before roffText.
    for (char& c : closing)
        if (c == '\n') c = ' ';
    page += ".SH EXIT STATUS\n" + roffText(closing.substr(closing.find_first_not_of(' '))) + "\n";
    return page;
}

}  // namespace quilton::engine
