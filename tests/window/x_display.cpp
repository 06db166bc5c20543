// Xvfb, child processes and screenshots for the window tests.
#include "x_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace windowtest {

namespace {

using Clock = std::chrono::steady_clock;

// Builds a null-terminated char* array pointing into the caller's strings for execvp, which
// searches PATH. If the exec fails, the forked child leaves with status 127 through _exit, so it
// runs no atexit handlers and does not flush stdio buffers copied from the parent.
[[noreturn]] void execWith(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// If pipe fails, pid_ and stderr_ stay -1, so readLine returns nothing at once. The given
// variables are added on top of the inherited environment, overwriting any of the same name.
Child::Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        // Once the write end is duplicated onto fd 2, both original ends are closed, so the child
        // holds the pipe only as its stderr.
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        execWith(argv);
    }
    // The parent must drop its write end; otherwise read would never see end of file after the
    // child exits.
    close(pipeEnds[1]);
    stderr_ = pipeEnds[0];
}

// Kills and reaps a child that wait() did not reap, so no process or zombie outlives the object.
Child::~Child() {
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (stderr_ >= 0) close(stderr_);
}

// Complete lines already buffered are returned first, so one chunk holding "a\nb" yields "a" now
// and keeps "b" for a later call. End of file, a read error, a poll failure or a timeout all give
// nothing.
std::optional<std::string> Child::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const std::size_t newline = buffer_.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || stderr_ < 0) return std::nullopt;
        pollfd p{stderr_, POLLIN, 0};
        if (poll(&p, 1, int(left)) <= 0) return std::nullopt;
        char chunk[512];
        const ssize_t got = read(stderr_, chunk, sizeof chunk);
        if (got <= 0) return std::nullopt;
        buffer_.append(chunk, std::size_t(got));
    }
}

// rfind(prefix, 0) == 0 is a starts-with test. Lines that do not match are consumed and lost, and
// one readLine coming back empty ends the whole wait.
std::optional<std::string> Child::waitFor(const std::string& prefix, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        auto line = readLine(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
        if (!line) return std::nullopt;
        if (line->rfind(prefix, 0) == 0) return line;
    }
    return std::nullopt;
}

// A normal exit gives its code; death by a signal gives 128 plus the signal number, as a shell
// reports it (SIGTERM 15 gives 143).
std::optional<int> Child::wait(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            reaped_ = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        // Keep the pipe drained so that the child never blocks on its stderr.
        readLine(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

// Xvfb inherits the pipe's write end and writes its display number and a newline to that fd. The
// number is read one byte at a time until a newline, end of file or 15 seconds.
XDisplay::XDisplay() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(pipeEnds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        // -displayfd: Xvfb picks a free display number and writes it to us.
        execWith({"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                  "-noreset"});
    }
    close(pipeEnds[1]);
    std::string number;
    pollfd p{pipeEnds[0], POLLIN, 0};
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    // poll waits in 200 ms slices; a slice with no event leaves revents at 0 and loops again until
    // the deadline.
    while (Clock::now() < deadline && poll(&p, 1, 200) >= 0) {
        char c = 0;
        if ((p.revents & (POLLIN | POLLHUP)) == 0) continue;
        if (read(pipeEnds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(pipeEnds[0]);
    if (number.empty()) return;
    name_ = ":" + number;
    // Polls with xdpyinfo for about 10 seconds (100 tries, 100 ms apart); if it never connects,
    // name_ is cleared so ok() is false.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (run("xdpyinfo >/dev/null 2>&1") == 0) {
            run("xset r off");  // Xvfb would auto-repeat held keys
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    name_.clear();
}

XDisplay::~XDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

// Any result other than a normal exit, including std::system's own -1, comes back as -1.
int XDisplay::run(const std::string& command) const {
    const int raw = std::system(("DISPLAY=" + name_ + " " + command).c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Rows are width * 3 bytes, top to bottom, and the pixel is packed as 0xRRGGBB. For example, (2,
// 1) in a 4-wide shot starts at byte (1 * 4 + 2) * 3 = 18.
uint32_t Screenshot::at(int x, int y) const {
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
    return uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
}

// mkstemp reserves a unique name and its fd is closed because import writes by path. The P6 header
// is followed by one whitespace byte, which in.get() skips. Any mismatch or short read returns an
// empty shot with width 0.
Screenshot screenshot(const XDisplay& display, const std::string& windowId) {
    char pattern[] = "/tmp/window_shot_XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) return {};
    close(fd);
    const std::string file = pattern;
    Screenshot shot;
    if (display.run("import -window " + windowId + " -depth 8 ppm:" + file + " 2>/dev/null") == 0) {
        std::istringstream in(readAll(file));
        std::string magic;
        int maxValue = 0;
        in >> magic >> shot.width >> shot.height >> maxValue;
        in.get();
        if (magic == "P6" && maxValue == 255 && shot.width > 0 && shot.height > 0) {
            shot.rgb.resize(std::size_t(shot.width) * std::size_t(shot.height) * 3);
            in.read(reinterpret_cast<char*>(shot.rgb.data()), std::streamsize(shot.rgb.size()));
            if (!in) shot = {};
        } else {
            shot = {};
        }
    }
    std::remove(file.c_str());
    return shot;
}

}  // namespace windowtest
