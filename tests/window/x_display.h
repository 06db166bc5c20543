// Test helpers for real windows: an Xvfb server of the test's own, child
// processes whose standard error can be read line by line with a timeout,
// and screenshots of a window as RGB pixels.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace windowtest {

class Child {
public:
    // Starts `argv` with extra environment variables; its stderr is kept for readLine.
    Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The next line on the child's stderr, or nothing when none came in time.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // The first line starting with `prefix` (other lines are skipped).
    std::optional<std::string> waitFor(const std::string& prefix, std::chrono::milliseconds timeout);
    // Exit status, or nothing if it did not end in time (it is then killed).
    std::optional<int> wait(std::chrono::milliseconds timeout);
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int stderr_ = -1;
    std::string buffer_;
    bool reaped_ = false;
};

class XDisplay {
public:
    // Starts Xvfb on a display number it picks itself; `ok()` tells whether it answered.
    XDisplay();
    ~XDisplay();
    bool ok() const { return !name_.empty(); }
    const std::string& name() const { return name_; }  // ":N"

    // Runs a shell command with DISPLAY set; returns its exit status.
    int run(const std::string& command) const;

private:
    pid_t pid_ = -1;
    std::string name_;
};

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const;
};

// `import -window ID` as binary PPM; empty on failure.
Screenshot screenshot(const XDisplay& display, const std::string& windowId);

}  // namespace windowtest
