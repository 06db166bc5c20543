/*
 * Counts finished and failed inputs under one mutex. When the bar is on, it redraws a single bar
 * line after each count, and a failure message first erases the bar, prints its line and redraws
 * it below. The summary assumes finished() is also called for failed inputs.
 */
#include "converter/batch/progress.h"

namespace quilton::batch {

namespace {

constexpr int kBarWidth = 40;

}  // namespace

Progress::Progress(std::FILE* out, std::size_t total, bool bar) : out_(out), total_(total), bar_(bar) {
    if (bar_) drawBar();
}

Progress::~Progress() {
    if (!bar_) return;
    clearBar();
    std::string summary = std::to_string(done_ - failed_) + " converted";
    if (failed_ > 0) summary += ", " + std::to_string(failed_) + " failed";
    std::fprintf(out_, "quilconv: %s\n", summary.c_str());
}

void Progress::failed(const std::string& message) {
    std::lock_guard lock(mutex_);
    ++failed_;
    if (bar_) clearBar();
    std::fprintf(out_, "quilconv: %s\n", message.c_str());
    if (bar_) drawBar();
    std::fflush(out_);
}

void Progress::finished() {
    std::lock_guard lock(mutex_);
    ++done_;
    if (bar_) drawBar();
}

void Progress::drawBar() {
    // Example: 250 of 1000 done fills 250 * 40 / 1000 = 10 cells. With no inputs the bar is drawn
    // full.
    const auto filled = int(total_ == 0 ? kBarWidth : done_ * kBarWidth / total_);
    std::string line = "\r[";
    line.append(std::size_t(filled), '#');
    line.append(std::size_t(kBarWidth - filled), '.');
    line += "] " + std::to_string(done_) + "/" + std::to_string(total_);
    std::fputs(line.c_str(), out_);
    std::fflush(out_);
}

// A carriage return to the line start, then an ANSI erase to the end of the line.
void Progress::clearBar() { std::fputs("\r\x1b[K", out_); }

}  // namespace quilton::batch
