#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The game log: two levels, plain and error. A line is handed to every sink exactly as the
// caller wrote it; no sink adds anything to the text it receives.
//
// Sinks are called in the order they were added, under one lock, so `log` may be called
// from several threads. A sink must not log from its own `write` (that would deadlock).
namespace engine {

enum class LogLevel { Plain, Error };

class LogSink {
public:
    // Removes the sink from the log if it is still registered, so a destroyed sink is never
    // called.
    virtual ~LogSink();
    virtual void write(LogLevel level, std::string_view text) = 0;
};

void log(std::string_view text);
void logError(std::string_view text);

// Registering the same sink twice has no effect; removing an unknown sink does nothing.
// The log does not own its sinks.
void addLogSink(LogSink* sink);
void removeLogSink(LogSink* sink);

// The built-in console sink is on from start-up.
void setConsoleLogEnabled(bool enabled);
bool isConsoleLogEnabled();

// Plain lines to stdout, errors to stderr, one line each, flushed at once so nothing is lost
// when the game dies right after logging.
class ConsoleLogSink : public LogSink {
public:
    void write(LogLevel level, std::string_view text) override;
};

// Appends one line per message to a file (for instance "log.txt" in the persistent data
// folder). Error lines get an "ERROR: " prefix in the file only. If the file cannot be
// opened, an error naming it is logged and the sink stays inert.
class FileLogSink : public LogSink {
public:
    explicit FileLogSink(const std::filesystem::path& file);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    void write(LogLevel level, std::string_view text) override;

private:
    std::FILE* file_ = nullptr;
};

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// Records every line logged while it is alive; made by tests. By default it also silences
// the console for its lifetime (the console comes back when the last silencing capture
// goes, whatever order captures are destroyed in).
class LogCapture : public LogSink {
public:
    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    std::vector<std::string> plain() const;
    std::vector<std::string> errors() const;

    // Whole-line comparisons: "dist 3" does not match a line "dist 3.5".
    bool contains(std::string_view text) const;
    bool containsError(std::string_view text) const;
    // Index of the first line equal to text, at any level.
    std::optional<std::size_t> indexOf(std::string_view text) const;
    // True when every text was logged, each after the previous one.
    bool inOrder(std::initializer_list<std::string_view> texts) const;

    void clear() { lines_.clear(); }
    void write(LogLevel level, std::string_view text) override;

private:
    std::vector<LogLine> lines_;
    bool silencesConsole_;
};

}  // namespace engine
