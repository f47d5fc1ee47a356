#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace engine {

// Notices changes to a set of files by their modification times, checking them at most once
// per interval of its clock, so that a frame that polls it costs one clock reading. A check
// reads each file's time and allocates nothing once the set is given: it can run in the
// steady frame. A file that appears, disappears or gets another time counts as changed.
class FileWatcher {
public:
    // Seconds from any origin, never going back. The window passes the wall clock; tests
    // pass their own.
    using Clock = std::function<double()>;
    static double steadySeconds();

    explicit FileWatcher(Clock clock = steadySeconds, double interval = 1.0);

    // Replaces the watched files; their present times are what later checks compare with.
    // The next check is one interval from now.
    void watch(std::vector<std::filesystem::path> files);
    const std::vector<std::filesystem::path>& files() const { return files_; }

    // True when a check ran now (an interval has passed since the last) and found files
    // changed since the check before; their indices in files() are in changed() until the
    // next check.
    bool poll();
    std::span<const std::size_t> changed() const { return changed_; }

private:
    using Stamp = std::filesystem::file_time_type;
    static Stamp stampOf(const std::filesystem::path& file);

    Clock clock_;
    double interval_;
    double lastCheck_ = 0.0;
    std::vector<std::filesystem::path> files_;
    std::vector<Stamp> stamps_;
    std::vector<std::size_t> changed_;  // reserved for every file: a check allocates nothing
};

}  // namespace engine
