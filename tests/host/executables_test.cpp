// The executables run as processes: quilpc headless (a scripted TYPE of an
// ANSI file, a script that runs out, a bad script line, bad command lines)
// and both without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ProcessResult {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

class Executables : public testing::Test {
protected:
    void SetUp() override {
        const char* binaries = std::getenv("QUIL_BINARY_DIR");
        ASSERT_NE(binaries, nullptr) << "QUIL_BINARY_DIR is set by the test harness";
        programs_ = fs::path(binaries) / "programs";
        ASSERT_TRUE(fs::exists(programs_ / "quilpc")) << programs_ << " has no quilpc";
        folder_ = fs::temp_directory_path() / ("quilpc_cli_" + std::to_string(::getpid()) + "_" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs an executable in the test's folder with the given arguments (already quoted).
    ProcessResult execute(const std::string& program, const std::string& args, const std::string& environment) {
        const std::string command = "cd '" + folder_.string() + "' && env " + environment + " '" +
                                    (programs_ / program).string() + "' " + args + " </dev/null >out.log 2>err.log";
        const int raw = std::system(command.c_str());
        ProcessResult run;
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = readFile(folder_ / "out.log");
        run.err = readFile(folder_ / "err.log");
        return run;
    }
    ProcessResult quilpc(const std::string& args, const std::string& locale = "C.UTF-8") {
        return execute("quilpc", args, "-u LC_ALL -u LC_CTYPE LANG=" + locale);
    }

    fs::path programs_;
    fs::path folder_;
};

constexpr const char* kColourFile = "\x1B[1;31mRED\x1B[0m \xDB\xB1\r\n\x1B[32mgreen\r\n";

TEST_F(Executables, TypeOfAnAnsiFileShowsItsCharactersOnScreenAndTerminal) {
    writeFile(folder_ / "COLOURS.ANS", kColourFile);
    writeFile(folder_ / "s.txt", "text screen.txt\n");
    const ProcessResult run = quilpc("--headless --script s.txt --drive . \"TYPE COLOURS.ANS\"");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string screen = readFile(folder_ / "screen.txt");
    EXPECT_NE(screen.find("RED █▒\ngreen\n"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("[1;31m"), std::string::npos) << "the console interprets the escapes";
    EXPECT_NE(run.out.find("\x1B[1;31mRED\x1B[0m █▒\r\n"), std::string::npos) << run.out;
}

TEST_F(Executables, TerminalOutputIsUnchangedOutsideUtf8) {
    writeFile(folder_ / "COLOURS.ANS", kColourFile);
    const ProcessResult run = quilpc("--headless \"TYPE COLOURS.ANS\"", "C");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\x1B[1;31mRED\x1B[0m \xDB\xB1\r\n"), std::string::npos) << run.out;
}

TEST_F(Executables, ScriptEndingWhileTheProgramWaitsHaltsWithStatus3) {
    writeFile(folder_ / "COLOURS.ANS", kColourFile);
    fs::create_directories(folder_ / "drive");
    fs::copy_file(folder_ / "COLOURS.ANS", folder_ / "drive" / "COLOURS.ANS");
    writeFile(folder_ / "s.txt", "run TYPE COLOURS.ANS\ntext after.txt\n");
    const ProcessResult run = quilpc("--headless --script s.txt --drive drive");
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("script ended while waiting for input"), std::string::npos) << run.err;
    EXPECT_NE(readFile(folder_ / "after.txt").find("RED █▒"), std::string::npos)
        << "the text command ran when the prompt next waited";
}

TEST_F(Executables, BadScriptLineIsReportedBeforeAnythingRuns) {
    writeFile(folder_ / "bad.txt", "text before.txt\nclick 10\n");
    const ProcessResult run = quilpc("--headless --script bad.txt \"TYPE NOTHING\"");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("bad.txt:2: expected: click X Y"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder_ / "before.txt"));
}

TEST_F(Executables, BadCommandLinesAreUsageErrors) {
    writeFile(folder_ / "s.txt", "");
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--script s.txt", "--script works only with --headless"},
        {"--headless --bogus", "unknown option '--bogus'"},
        {"--headless --drive /nonexistent/folder", "no such folder for drive C: '/nonexistent/folder'"},
        {"--headless --script missing.txt", "no such script 'missing.txt'"},
        {"--headless --drive", "--drive needs a folder"},
    };
    for (const Case& c : cases) {
        const ProcessResult run = quilpc(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.err.find(std::string("quilpc: ") + c.message), std::string::npos) << c.args << ": " << run.err;
        EXPECT_NE(run.err.find("usage: quilpc [--headless]"), std::string::npos) << c.args;
    }
}

TEST_F(Executables, WithoutADisplayTheWindowedProgramsSaySoAndExit2) {
    const char* noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    const ProcessResult quilton = execute("quilton", "", noDisplay);
    EXPECT_EQ(quilton.status, 2);
    EXPECT_EQ(quilton.err,
              "quilton: no display available (DISPLAY is not set or cannot be opened); run it in a graphical "
              "session, or use quilpc --headless for scripts\n");
    // A display that is named but not there is no display either.
    const ProcessResult quilpc = execute("quilpc", "DIR", "DISPLAY=:1999 SDL_VIDEODRIVER=x11");
    EXPECT_EQ(quilpc.status, 2);
    EXPECT_NE(quilpc.err.find("quilpc: no display available"), std::string::npos) << quilpc.err;
}

}  // namespace
