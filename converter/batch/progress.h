// What a batch tells on standard error: one line for each input that failed,
// and, when standard error is a terminal and there are several inputs, a
// progress bar that the failure lines pass above and, at the end, a summary
// line ("980 converted, 20 failed"). Safe to call from several threads.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace quilton::batch {

class Progress {
public:
    // `bar` on: the bar and the summary are drawn on `out` (a terminal).
    Progress(std::FILE* out, std::size_t total, bool bar);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void failed(const std::string& message);  // the message names the input
    void finished();                          // one more input done, failed or not

private:
    void drawBar();
    void clearBar();

    std::FILE* out_;
    std::size_t total_;
    bool bar_;
    std::size_t done_ = 0;
    std::size_t failed_ = 0;
    std::mutex mutex_;
};

}  // namespace quilton::batch
