// The executables run as processes: quilpc headless (a scripted TYPE of an
// ANSI file, a script that runs out, a bad script line, bad command lines)
// and both windowed programs without a display.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/process_run.h"

namespace {

using quiltest::ProcessResult;
using quiltest::ReadFile;
using quiltest::RunQuilpc;
using quiltest::ScratchFolder;
using quiltest::WriteFile;

// Bold red and a reset around RED, then the bytes 0xDB and 0xB1 that the tests expect as █▒, then
// green text; both lines end in CR LF.
constexpr const char* kColourFile = "\x1B[1;31mRED\x1B[0m \xDB\xB1\r\n\x1B[32mgreen\r\n";

TEST(Executables, TypeOfAnAnsiFileShowsItsCharactersOnScreenAndTerminal) {
    ScratchFolder folder("type_ansi");
    WriteFile(folder / "COLOURS.ANS", kColourFile);
    WriteFile(folder / "s.txt", "text screen.txt\n");
    // The script's text command writes screen.txt from the emulated screen, while run.out holds
    // what the console mirror sent to the terminal.
    const ProcessResult run = RunQuilpc(folder.path(), "--headless --script s.txt --drive . \"TYPE COLOURS.ANS\"");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string screen = ReadFile(folder / "screen.txt");
    // In the screen text the escapes are gone and each CR LF has become one newline.
    EXPECT_NE(screen.find("RED █▒\ngreen\n"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("[1;31m"), std::string::npos) << "the console interprets the escapes";
    EXPECT_NE(run.out.find("\x1B[1;31mRED\x1B[0m █▒\r\n"), std::string::npos) << run.out;
}

TEST(Executables, TypeOfAHostileFileCannotActOnTheTerminal) {
    ScratchFolder folder("type_hostile");
    // A window-title string, a cursor report, a private mode, a device string, and a red
    // background left on with no line end.
    WriteFile(folder / "EVIL.TXT", "\x1B]0;owned\x07\x1B[6n\x1B[?1049h\x1BPq#0\x1B\\\x1B[41mred, no line end");
    const ProcessResult run = RunQuilpc(folder.path(), "--headless \"TYPE EVIL.TXT\"");
    ASSERT_EQ(run.status, 0) << run.err;
    // Printing sequence + 1 skips the ESC byte, so the failure message does not itself carry the
    // escape to the terminal.
    for (const char* sequence : {"\x1B]", "\x1B[6n", "\x1B[?", "\x1BP", "\x1B\\"}) {
        EXPECT_EQ(run.out.find(sequence), std::string::npos) << sequence + 1 << " in " << run.out;
    }
    // The red background survives because the console acts on it; closing then adds the reset and
    // the newline.
    EXPECT_TRUE(run.out.ends_with("\x1B[41mred, no line end\x1B[0m\n")) << "default colours, a fresh line: " << run.out;
}

TEST(Executables, TerminalOutputIsUnchangedOutsideUtf8) {
    ScratchFolder folder("type_c_locale");
    WriteFile(folder / "COLOURS.ANS", kColourFile);
    const ProcessResult run = RunQuilpc(folder.path(), "--headless \"TYPE COLOURS.ANS\"", "C");
    ASSERT_EQ(run.status, 0) << run.err;
    // Here the terminal gets the file's own code page 437 bytes, not their UTF-8 forms.
    EXPECT_NE(run.out.find("\x1B[1;31mRED\x1B[0m \xDB\xB1\r\n"), std::string::npos) << run.out;
}

TEST(Executables, AScriptComesFromAnyStreamThatCanBeRead) {
    struct Case {
        const char* script;  // the argument of --script
        const char* before;  // the shell's words around quilpc
        const char* after;
    };
    // Each case gives the same script by another route: a redirected file, a pipe, /dev/stdin by
    // name, and a named pipe fed in the background.
    const Case cases[] = {
        {"-", "", "<s.txt"},                 // standard input from a file
        {"-", "cat s.txt | ", ""},           // from a pipe
        {"/dev/stdin", "cat s.txt | ", ""},  // the same by its name
        // A writer that gives up when no reader comes, so that a refusal cannot hang the test.
        {"s.fifo", "mkfifo s.fifo && { timeout 20 sh -c 'cat s.txt >s.fifo' >/dev/null 2>&1 & } && ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + c.script + c.after);
        ScratchFolder folder("script_stream");
        WriteFile(folder / "COLOURS.ANS", kColourFile);
        WriteFile(folder / "s.txt", "text screen.txt\n");
        // The shell runs in the scratch folder, so screen.txt and err.log land there. Standard
        // output is thrown away, and standard error is kept for the failure message.
        const std::string command = "cd '" + folder.path().string() + "' && " + c.before + "'" +
                                    (quiltest::BinaryDir() / "programs" / "quilpc").string() +
                                    "' --headless --drive . --script " + c.script + " \"TYPE COLOURS.ANS\" " + c.after +
                                    " >/dev/null 2>err.log";
        const int raw = std::system(command.c_str());
        // std::system returns a wait status; a run that did not exit normally, such as one killed
        // by a signal, counts as -1.
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << ReadFile(folder / "err.log");
        EXPECT_NE(ReadFile(folder / "screen.txt").find("RED █▒"), std::string::npos);
    }
}

TEST(Executables, ScriptEndingWhileTheProgramWaitsHaltsWithStatus3) {
    ScratchFolder folder("script_ends");
    quiltest::fs::create_directories(folder / "drive");
    WriteFile(folder / "drive" / "COLOURS.ANS", kColourFile);
    // With no command on the command line, the script itself types TYPE COLOURS.ANS at the prompt.
    // After the text command has taken a poll, the next wait for input finds the script empty.
    WriteFile(folder / "s.txt", "run TYPE COLOURS.ANS\ntext after.txt\n");
    const ProcessResult run = RunQuilpc(folder.path(), "--headless --script s.txt --drive drive");
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("script ended while waiting for input"), std::string::npos) << run.err;
    EXPECT_NE(ReadFile(folder / "after.txt").find("RED █▒"), std::string::npos)
        << "the text command ran when the prompt next waited";
}

TEST(Executables, BadScriptLineIsReportedBeforeAnythingRuns) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"text before.txt\nclick 10\n", "bad.txt:2: expected: click X Y"},
        {"text before.txt\nsnapshot missing/shot.png\n", "bad.txt:2: no folder 'missing' to write"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder("bad_script");
        WriteFile(folder / "bad.txt", c.script);
        const ProcessResult run = RunQuilpc(folder.path(), "--headless --script bad.txt \"TYPE NOTHING\"");
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Each script's first line is good, so a missing before.txt shows that the whole script is
        // checked before the machine starts.
        EXPECT_FALSE(quiltest::fs::exists(folder / "before.txt")) << c.script;
    }
}

TEST(Executables, HelpListsTheStatusesAndTheScriptCommands) {
    ScratchFolder folder("help");
    const ProcessResult run = RunQuilpc(folder.path(), "--help");
    EXPECT_EQ(run.status, 0);
    // "  70  " and "  3  " are status numbers as the help text pads them; 3 is also the status a
    // used-up script gives.
    for (const char* text : {"usage: quilpc [--headless]", "  70  ", "  3  ", "click X Y", "snapshot FILE.png",
                             "machine KEY=VALUE", "comment", "--version"}) {
        EXPECT_NE(run.out.find(text), std::string::npos) << text << " in:\n" << run.out;
    }
}

TEST(Executables, BadCommandLinesAreUsageErrors) {
    ScratchFolder folder("bad_options");
    WriteFile(folder / "s.txt", "");
    struct Case {
        const char* args;
        const char* message;
    };
    // The last case builds its argument with printf octal escapes: \055\055 is "--", followed by
    // ESC, "]0;title" and BEL. The message must show ESC and BEL as \x1b and \x07.
    const Case cases[] = {
        {"--script s.txt", "--script works only with --headless"},
        {"--headless --bogus", "unknown option '--bogus'"},
        {"--headless --drive /nonexistent/folder", "no such folder for drive C: '/nonexistent/folder'"},
        {"--headless --script missing.txt", "no such script 'missing.txt'"},
        {"--headless --script .", "the script '.' is a folder"},
        {"--headless --drive", "--drive needs a folder"},
        {"\"$(printf '\\055\\055\\033]0;title\\007')\"", "unknown option '--\\x1b]0;title\\x07'"},
    };
    for (const Case& c : cases) {
        const ProcessResult run = RunQuilpc(folder.path(), c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        // Every usage error starts with the program name and is followed by the usage line.
        EXPECT_NE(run.err.find(std::string("quilpc: ") + c.message), std::string::npos) << c.args << ": " << run.err;
        EXPECT_NE(run.err.find("usage: quilpc [--headless]"), std::string::npos) << c.args;
    }
}

TEST(Executables, WithoutADisplayTheWindowedProgramsSaySoAndExit2) {
    ScratchFolder folder("no_display");
    // env -u removes a variable from the child's environment, and standard input is /dev/null so
    // nothing waits on a terminal.
    auto run = [&](const std::string& program, const std::string& environment) {
        const std::string command = "cd '" + folder.path().string() + "' && env " + environment + " '" +
                                    (quiltest::BinaryDir() / "programs" / program).string() +
                                    "' </dev/null >out.log 2>err.log";
        const int raw = std::system(command.c_str());
        return std::make_pair(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(folder / "err.log"));
    };
    // With every display variable gone, quilton names DISPLAY as the missing one.
    const auto [quiltonStatus, quiltonErr] = run("quilton", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(quiltonStatus, 2);
    EXPECT_EQ(quiltonErr,
              "quilton: no display available (DISPLAY is not set); run it in a graphical "
              "session, or use quilpc --headless for scripts\n");
    // A display that is named but not there is no display either, and SDL's own words say why.
    const auto [quilpcStatus, quilpcErr] = run("quilpc", "-u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:1999");
    // rfind from position 0 only matches at the start, so the message must open the error output
    // while a later note may follow.
    EXPECT_EQ(quilpcStatus, 2);
    // (Sanitizer builds may add a note of their own after it.)
    EXPECT_EQ(quilpcErr.rfind("quilpc: no display available (SDL: x11 not available); run it in a graphical "
                              "session, or use --headless\n",
                              0),
              0u)
        << quilpcErr;
}

}  // namespace
