/*
 * Finds changed files by comparing each one's present modification time with the stamp kept at the
 * same index, so files_ and stamps_ must stay the same length and order.
 */
#include "engine/core/FileWatcher.h"

#include <chrono>
#include <system_error>

namespace engine {

double FileWatcher::steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// lastCheck_ calls clock_, which works because clock_ is declared, and so initialised, first.
FileWatcher::FileWatcher(Clock clock, double interval)
    : clock_(std::move(clock)), interval_(interval), lastCheck_(clock_()) {}

FileWatcher::Stamp FileWatcher::stampOf(const std::filesystem::path& file) {
    std::error_code ec;
    const Stamp stamp = std::filesystem::last_write_time(file, ec);
    return ec ? Stamp::min() : stamp;  // missing or unreadable: a time no file has
}

void FileWatcher::watch(std::vector<std::filesystem::path> files) {
    files_ = std::move(files);
    stamps_.clear();
    stamps_.reserve(files_.size());
    for (const auto& file : files_)
        stamps_.push_back(stampOf(file));
    changed_.clear();
    changed_.reserve(files_.size());
    lastCheck_ = clock_();
}

bool FileWatcher::poll() {
    const double now = clock_();
    if (now - lastCheck_ < interval_)
        return false;
    // Counted from this check, not from a fixed grid: with an interval of 1, a check at 12.5 puts
    // the next at 13.5 or later.
    lastCheck_ = now;
    changed_.clear();
    for (std::size_t i = 0; i < files_.size(); ++i) {
        const Stamp stamp = stampOf(files_[i]);
        if (stamp != stamps_[i]) {
            // Stored at once, so one change is reported by one check only.
            stamps_[i] = stamp;
            changed_.push_back(i);
        }
    }
    return !changed_.empty();
}

}  // namespace engine
