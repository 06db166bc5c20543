// quilconv as people run it: batches with failures in them, bad command
// lines, standard input and output, the outputs for viewers, tall pictures.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "converter/engine/cells/glyph_choice.h"
#include "converter/engine/output/preview.h"
#include "tests/support/process_run.h"

namespace {

using namespace quiltest;

// The sample picture's conversion with default options, relative to SourceDir().
const fs::path kGolden = "tests/scenarios/expected/sample_next_shade.ans";

// Standard input defaults to /dev/null so a run never waits for input. A file passed as input
// becomes quilconv's standard input, and the locale is fixed at C.UTF-8.
ProcessResult Quilconv(const ScratchFolder& folder, const std::string& args, const fs::path& input = "/dev/null") {
    return RunProgram(folder.path(), "quilconv", args, "C.UTF-8", input);
}

// A 16-colour PNG of `rows` x 320 pixels with bands of every text colour.
void WriteBandsPng(const fs::path& file, int rows) {
    quilton::engine::TextScreenPicture picture{320, rows, {}};
    // Colour index is (x / 20 + y / 16) % 16, so pixel (45, 33) gets 2 + 2 = 4. Sixteen bands of
    // 20 pixels put all sixteen colours in every row, shifted by one every 16 rows. On a failed
    // encode, ASSERT_TRUE returns only from this helper.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 320; ++x) picture.pixels.push_back(uint8_t((x / 20 + y / 16) % 16));
    const common::Result<std::vector<uint8_t>> png = quilton::engine::encodePreviewPng(picture);
    ASSERT_TRUE(png);
    WriteFile(file, std::string(png->begin(), png->end()));
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Sorted so a listing compares equal to a fixed vector whatever order the directory gives.
    std::sort(names.begin(), names.end());
    return names;
}

// What comes through a FIFO until its writer closes it, or nothing when no
// writer comes within a few seconds.
std::string ReadFifo(const fs::path& fifo) {
    // Opened without blocking so open returns before any writer appears. If open fails, the loop
    // is skipped and the result is empty.
    const int descriptor = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    std::string bytes;
    pollfd watched{descriptor, POLLIN, 0};
    char buffer[4096];
    while (descriptor >= 0 && poll(&watched, 1, 5000) > 0) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        // A read of 0 ends the loop at end of stream, as does any error except EAGAIN, which only
        // means no bytes yet. A poll that times out after 5000 ms also ends it.
        if (got <= 0 && !(got < 0 && errno == EAGAIN)) break;
        if (got > 0) bytes.append(buffer, std::size_t(got));
    }
    if (descriptor >= 0) close(descriptor);
    return bytes;
}

// A PNG's width (at 16) and height (at 20), big-endian.
uint32_t PngSide(const std::string& png, std::size_t at) {
    uint32_t value = 0;
    // Offsets 16 and 20 come right after the 8-byte signature and the IHDR chunk's length and
    // type, where the PNG header keeps the width and then the height.
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | uint8_t(png[at + i]);
    return value;
}

// SAUCE numbers, little-endian.
uint32_t Word(const std::string& bytes, std::size_t at, int size) {
    uint32_t value = 0;
    // Reads from the highest byte down, so bytes 0x19 0x00 with size 2 give 25.
    for (int i = size - 1; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

// Four inputs run on two threads. The missing file and the non-picture each get one named line,
// and status 1 reports the failures. The two good inputs, both copies of the sample, still match
// the golden output.
TEST(QuilconvRun, AFailedInputIsNamedAndTheOthersAreConverted) {
    ScratchFolder folder("batch_failures");
    folder.AddSamplePicture();
    fs::copy_file(folder / "QUILTON.SCR", folder / "second.SCR");
    fs::copy_file(folder / "QUILTON.PAL", folder / "second.PAL");
    WriteFile(folder / "broken.png", "not a picture at all");

    const ProcessResult run = Quilconv(folder, "QUILTON.SCR missing.gif broken.png second.SCR -o out -j 2");

    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("quilconv: missing.gif: cannot open the file"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("quilconv: broken.png: not a picture"), std::string::npos) << run.err;
    // Standard error here is a pipe, not a terminal, so a carriage return would mean a progress
    // bar was drawn anyway.
    EXPECT_EQ(run.err.find('\r'), std::string::npos) << "no progress bar off a terminal";
    EXPECT_EQ(FilesIn(folder / "out"), (std::vector<std::string>{"QUILTON.ANS", "second.ANS"}))
        << "no half-written files";
    const std::string golden = ReadFile(SourceDir() / kGolden);
    EXPECT_TRUE(ReadFile(folder / "out" / "QUILTON.ANS") == golden);
    EXPECT_TRUE(ReadFile(folder / "out" / "second.ANS") == golden);
}

TEST(QuilconvRun, ABadCommandLineWritesNothing) {
    ScratchFolder folder("bad_line");
    folder.AddSamplePicture();
    WriteFile(folder / "QUILTON.ANS", "an earlier conversion");

    const ProcessResult run = Quilconv(folder, "QUILTON.SCR --box 16@0,0,10,10 -o new");

    // A bad option gives status 2, unlike the 1 for a failed input. The run stops before any
    // folder is made or any existing file is touched.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "quilconv: --box: the colour \"16\" is neither 0..15 nor a colour name\n"
              "(quilconv --help shows every option)\n");
    EXPECT_FALSE(fs::exists(folder / "new"));
    EXPECT_EQ(ReadFile(folder / "QUILTON.ANS"), "an earlier conversion");
}

TEST(QuilconvRun, AnInputThatFailsLeavesItsEarlierOutputAsItWas) {
    ScratchFolder folder("keeps_old");
    folder.AddSamplePicture();
    WriteFile(folder / "QUILTON.ANS", "an earlier conversion");
    fs::remove(folder / "QUILTON.PAL");

    const ProcessResult run = Quilconv(folder, "QUILTON.SCR");

    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("QUILTON.SCR: its palette QUILTON.PAL is not beside it"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(folder / "QUILTON.ANS"), "an earlier conversion");
    // Only these two files remain, so no temporary or partial output is left beside the kept
    // QUILTON.ANS.
    EXPECT_EQ(FilesIn(folder.path()), (std::vector<std::string>{"QUILTON.ANS", "QUILTON.SCR"}));
}

TEST(QuilconvRun, StandardInputToStandardOutputGivesWhatFilesGive) {
    ScratchFolder folder("streams");
    WriteBandsPng(folder / "bands.png", 200);

    const ProcessResult file = Quilconv(folder, "bands.png --match best");
    // "-" as input reads standard input, fed here from bands.png, and "-o -" writes standard
    // output. Those bytes must match the file run's bands.ANS, named after the input's stem, and
    // the streams run adds no file.
    const ProcessResult streams = Quilconv(folder, "- -o - --match best", folder / "bands.png");

    ASSERT_EQ(file.status, 0) << file.err;
    ASSERT_EQ(streams.status, 0) << streams.err;
    EXPECT_TRUE(streams.out == ReadFile(folder / "bands.ANS"));
    EXPECT_EQ(FilesIn(folder.path()), (std::vector<std::string>{"bands.ANS", "bands.png"}));

    // An endless stream that is not a picture is refused at its first bytes,
    // by the one name standard input has in every message.
    const ProcessResult zeros = Quilconv(folder, "- -o -", "/dev/zero");
    EXPECT_EQ(zeros.status, 1);
    EXPECT_EQ(zeros.err,
              "quilconv: standard input: not a picture this program can read (PNG, GIF, BMP, PCX, JPEG or "
              "a raw .SCR with its .PAL)\n");
    // A picture named by a path that is a FIFO is read as a stream.
    ASSERT_EQ(mkfifo((folder / "bands.fifo").c_str(), 0600), 0);
    // Opening the FIFO to write waits until quilconv opens it to read, so the writer is joined
    // only after the run.
    std::thread writer([&] { WriteFile(folder / "bands.fifo", ReadFile(folder / "bands.png")); });
    const ProcessResult fifo = Quilconv(folder, "bands.fifo -o fifo.ans --match best");
    writer.join();
    EXPECT_EQ(fifo.status, 0) << fifo.err;
    EXPECT_TRUE(ReadFile(folder / "fifo.ans") == ReadFile(folder / "bands.ANS"));
}

// An output goes where its path points: a link is followed and kept, a FIFO
// or the process's own standard output is written to and never replaced, a
// trailing slash makes a folder; and an input's outputs are all written or
// none is.
TEST(QuilconvRun, OutputsGoWhereTheirPathsPointAndAreAllOrNone) {
    ScratchFolder folder("output_paths");
    folder.AddSamplePicture();
    const std::string golden = ReadFile(SourceDir() / kGolden);

    WriteFile(folder / "target.txt", "old");
    // link.ans points at an existing file and dangling.ans at one not yet there. In both cases the
    // written bytes land in the target and the link itself stays.
    fs::create_symlink("target.txt", folder / "link.ans");
    fs::create_symlink("missing.txt", folder / "dangling.ans");
    for (const char* link : {"link.ans", "dangling.ans"}) {
        SCOPED_TRACE(link);
        EXPECT_EQ(Quilconv(folder, std::string("QUILTON.SCR -o ") + link).status, 0);
        EXPECT_TRUE(fs::is_symlink(folder / link)) << "the link is kept";
        EXPECT_TRUE(ReadFile(folder / link) == golden) << "its target is replaced";
    }

    ASSERT_EQ(mkfifo((folder / "pipe.ans").c_str(), 0600), 0);
    std::string fromFifo;
    // The reader is started before the run so quilconv's write finds a reader. Joined after the
    // run, fromFifo holds everything that came through.
    std::thread reader([&] { fromFifo = ReadFifo(folder / "pipe.ans"); });
    const ProcessResult fifo = Quilconv(folder, "QUILTON.SCR -o pipe.ans");
    reader.join();
    EXPECT_EQ(fifo.status, 0) << fifo.err;
    EXPECT_TRUE(fromFifo == golden);
    EXPECT_TRUE(fs::is_fifo(folder / "pipe.ans")) << "a FIFO is written to, not replaced";

    // /dev/stdout is quilconv's own standard output, so the art must appear in own.out.
    const ProcessResult own = Quilconv(folder, "QUILTON.SCR -o /dev/stdout");
    EXPECT_EQ(own.status, 0) << own.err;
    EXPECT_TRUE(own.out == golden);

    EXPECT_EQ(Quilconv(folder, "QUILTON.SCR -o made/").status, 0);
    EXPECT_TRUE(ReadFile(folder / "made" / "QUILTON.ANS") == golden) << "a trailing slash names a folder, made";

    // missing/deeper does not exist and is not made, since the name has no trailing slash. The
    // text cannot be written, so x.png must not be written either.
    const ProcessResult half = Quilconv(folder, "QUILTON.SCR -o missing/deeper/x.ans --preview x.png");
    EXPECT_EQ(half.status, 1);
    EXPECT_NE(half.err.find("cannot write in missing/deeper"), std::string::npos) << half.err;
    EXPECT_FALSE(fs::exists(folder / "x.png")) << "no preview without its text";
}

TEST(QuilconvRun, UnicodeTextWithSauceAndPreviewForViewers) {
    ScratchFolder folder("viewers");
    folder.AddSamplePicture();

    const ProcessResult run = Quilconv(folder,
                                       "QUILTON.SCR -o art.ans --utf8 --columns 80 --match best --ice "
                                       "--preview art.png --sauce 'title=Hills,author=Q,date=20240131'");

    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = ReadFile(folder / "art.ans");
    const std::size_t end = text.find('\x1a');
    ASSERT_NE(end, std::string::npos);
    // The 0x1A end-of-file byte is followed by a 128-byte SAUCE record, hence end + 129.
    ASSERT_EQ(text.size(), end + 129);
    const std::string record = text.substr(end + 1);
    // The record opens with SAUCE, the version 00 and then the title. Offset 90 holds the file
    // size (here the text before 0x1A), offset 98 the number of rows, and byte 105 the flags,
    // which --ice sets to 1.
    EXPECT_EQ(record.substr(0, 12), "SAUCE00Hills");
    EXPECT_EQ(Word(record, 90, 4), end);
    EXPECT_EQ(Word(record, 98, 2), 25u);
    EXPECT_EQ(record[105], 1);
    const std::string body = text.substr(0, end);
    EXPECT_EQ(body.find('\r'), std::string::npos);
    EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 25) << "a line end after each row, the last too";
    EXPECT_NE(body.find("\xe2\x96"), std::string::npos) << "block elements in UTF-8";
    EXPECT_EQ(body.rfind("\x1b[0m", 0), 0u) << "the rendition reset first";
    EXPECT_EQ(body.find("\x1b[2J"), std::string::npos) << "a terminal's screen is not cleared";
    EXPECT_EQ(body.find("\x1b[5"), std::string::npos) << "nothing blinks";
    // ";10" catches SGR codes 100 to 107, the bright backgrounds that --ice gives instead of
    // blinking.
    EXPECT_NE(body.find(";10"), std::string::npos) << "bright backgrounds in the terminals' own codes";
    const std::string png = ReadFile(folder / "art.png");
    ASSERT_GT(png.size(), 24u);
    // 640 by 400 is 80 columns of 8 pixels and 25 rows of 16.
    EXPECT_EQ(PngSide(png, 16), 640u);
    EXPECT_EQ(PngSide(png, 20), 400u);
}

// Standard output on a terminal gets what a terminal shows: UTF-8 that
// leaves the screen as it was; --cp437 asks for the art file's bytes.
TEST(QuilconvRun, ATerminalGetsUtf8UnlessAskedOtherwise) {
    ScratchFolder folder("terminal");
    folder.AddSamplePicture();
    const std::string quilconv = (BinaryDir() / "programs" / "quilconv").string();
    // script -qec runs the command on a pseudo-terminal and copies what appears there to its own
    // output, here shown.log. That way quilconv's standard output is a terminal.
    const auto onTerminal = [&](const std::string& options) {
        const std::string command = "cd '" + folder.path().string() + "' && script -qec \"'" + quilconv +
                                    "' QUILTON.SCR -o - " + options + "\" /dev/null > shown.log";
        EXPECT_EQ(std::system(command.c_str()), 0) << options;
        return ReadFile(folder / "shown.log");
    };
    const std::string shown = onTerminal("");
    EXPECT_NE(shown.find("\xe2\x96"), std::string::npos) << "block elements in UTF-8";
    EXPECT_EQ(shown.find("\x1b[2J"), std::string::npos) << "the screen is not cleared";
    const std::string asked = onTerminal("--cp437");
    // With --cp437 the output resets the rendition and then clears the screen, as the art file
    // does, and holds no UTF-8 blocks.
    EXPECT_NE(asked.find("\x1b[0m\x1b[2J"), std::string::npos);
    EXPECT_EQ(asked.find("\xe2\x96"), std::string::npos);
}

// A batch on a terminal ends with what it did, in one line after the bar.
TEST(QuilconvRun, ABatchOnATerminalEndsWithItsCount) {
    ScratchFolder folder("summary");
    folder.AddSamplePicture();
    const std::string quilconv = (BinaryDir() / "programs" / "quilconv").string();
    const std::string command = "cd '" + folder.path().string() + "' && script -qec \"'" + quilconv +
                                "' QUILTON.SCR missing.png -o out/ 2>&1\" /dev/null > shown.log";
    // The status is not checked because missing.png makes the run fail. 2>&1 puts the summary on
    // the same terminal as the output.
    std::system(command.c_str());
    const std::string shown = ReadFile(folder / "shown.log");
    EXPECT_NE(shown.find("quilconv: 1 converted, 1 failed"), std::string::npos) << shown;
}

TEST(QuilconvRun, ATallPictureKeepsItsShapeWithAutomaticRows) {
    ScratchFolder folder("tall");
    WriteBandsPng(folder / "tall.png", 800);

    const ProcessResult run = Quilconv(folder, "tall.png --rows auto --sauce title=T --preview tall_preview.png");

    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = ReadFile(folder / "tall.ANS");
    const std::size_t end = text.find('\x1a');
    ASSERT_NE(end, std::string::npos);
    // Offset 98 of the SAUCE record gives the rows chosen for the 800-pixel-tall picture, which
    // must be more than a screen's 25.
    const uint32_t rows = Word(text.substr(end + 1), 98, 2);
    EXPECT_GT(rows, 25u);
    // Without --utf8 the text has one line end fewer than its rows. The preview keeps 16 pixels
    // per row.
    EXPECT_EQ(uint32_t(std::count(text.begin(), text.begin() + long(end), '\n')), rows - 1);
    const std::string png = ReadFile(folder / "tall_preview.png");
    EXPECT_EQ(PngSide(png, 20), rows * 16);
}

TEST(QuilconvRun, ThreadsGiveEachPictureItsOwnOutput) {
    ScratchFolder folder("threads");
    // Heights 200, 240, 280, 320 and 360 give five different pictures.
    for (int i = 0; i < 5; ++i) WriteBandsPng(folder / ("p" + std::to_string(i) + ".png"), 200 + 40 * i);

    const ProcessResult together = Quilconv(folder, "p0.png p1.png p2.png p3.png p4.png -j 3 --match best -o many");
    const ProcessResult alone = Quilconv(folder, "p3.png --match best -o alone.ans");

    ASSERT_EQ(together.status, 0) << together.err;
    ASSERT_EQ(alone.status, 0) << alone.err;
    EXPECT_EQ(FilesIn(folder / "many").size(), 5u);
    // p3 converted among five on three threads must equal p3 converted alone and differ from p0,
    // so no thread wrote another's picture into its file.
    EXPECT_TRUE(ReadFile(folder / "many" / "p3.ANS") == ReadFile(folder / "alone.ans"));
    EXPECT_FALSE(ReadFile(folder / "many" / "p3.ANS") == ReadFile(folder / "many" / "p0.ANS"));
}

}  // namespace
