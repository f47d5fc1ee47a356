/*
 * Hands each log line to the console and then to the registered sinks, all under one mutex that
 * also guards the sink list and the console switches. Adding and removing a sink takes the same
 * mutex, so once removeLogSink has returned, no other thread is still inside that sink's write on
 * behalf of the log. Captures register themselves on construction, while other sinks have to be
 * passed to addLogSink.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <system_error>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogSink*> sinks;
    ConsoleLogSink console;
    bool consoleEnabled = true;
    // Kept apart from consoleEnabled, so the end of a capture does not bring back a console that
    // setConsoleLogEnabled switched off.
    int consoleSilencers = 0;
};

// Never destroyed: objects with static storage may still log while the program exits.
LogState& logState() {
    // The language runs this initialisation once, even when several threads log their first line
    // together.
    static LogState* state = new LogState;
    return *state;
}

void dispatch(LogLevel level, std::string_view text) {
    LogState& state = logState();
    // Held across all the writes, so lines from different threads cannot mix and every sink sees
    // them in the same order.
    std::lock_guard lock(state.mutex);
    if (state.consoleEnabled && state.consoleSilencers == 0) {
        state.console.write(level, text);
    }
    for (LogSink* sink : state.sinks) {
        sink->write(level, text);
    }
}

void writeText(std::FILE* out, std::string_view text) {
    // fwrite must not get the null pointer of an empty view.
    if (!text.empty()) {
        std::fwrite(text.data(), 1, text.size(), out);
    }
}

void writeLine(std::FILE* out, std::string_view prefix, std::string_view text) {
    writeText(out, prefix);
    writeText(out, text);
    std::fputc('\n', out);
    std::fflush(out);
}

}  // namespace

// The derived part is already destroyed when this runs, so a sink whose write uses its own members
// must unregister in its own destructor, as FileLogSink and LogCapture do.
LogSink::~LogSink() {
    removeLogSink(this);
}

void log(std::string_view text) {
    dispatch(LogLevel::Plain, text);
}

void logError(std::string_view text) {
    dispatch(LogLevel::Error, text);
}

void addLogSink(LogSink* sink) {
    if (sink == nullptr) {
        return;
    }
    LogState& state = logState();
    std::lock_guard lock(state.mutex);
    if (std::find(state.sinks.begin(), state.sinks.end(), sink) == state.sinks.end()) {
        state.sinks.push_back(sink);
    }
}

void removeLogSink(LogSink* sink) {
    LogState& state = logState();
    std::lock_guard lock(state.mutex);
    std::erase(state.sinks, sink);
}

void setConsoleLogEnabled(bool enabled) {
    LogState& state = logState();
    std::lock_guard lock(state.mutex);
    state.consoleEnabled = enabled;
}

bool isConsoleLogEnabled() {
    LogState& state = logState();
    std::lock_guard lock(state.mutex);
    return state.consoleEnabled;
}

void ConsoleLogSink::write(LogLevel level, std::string_view text) {
    writeLine(level == LogLevel::Error ? stderr : stdout, {}, text);
}

FileLogSink::FileLogSink(const std::filesystem::path& file) {
    // Append mode keeps what earlier runs wrote.
    file_ = std::fopen(file.c_str(), "ab");
    if (file_ == nullptr) {
        // Saved first, because building the message may change errno.
        const int error = errno;
        logError("Cannot open the log file " + file.string() + ": " +
                 std::system_category().message(error));
    }
}

FileLogSink::~FileLogSink() {
    // Unregister before closing so no line is written to a closed file.
    removeLogSink(this);
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void FileLogSink::write(LogLevel level, std::string_view text) {
    if (file_ != nullptr) {
        writeLine(file_, level == LogLevel::Error ? "ERROR: " : "", text);
    }
}

// Adds itself to the list directly, since addLogSink would lock the mutex already held here.
// Silencing and registering under one lock means that no line from another thread can fall between
// the two.
LogCapture::LogCapture(bool silenceConsole) : silencesConsole_(silenceConsole) {
    LogState& state = logState();
    std::lock_guard lock(state.mutex);
    if (silencesConsole_) {
        ++state.consoleSilencers;
    }
    state.sinks.push_back(this);
}

// Undoes both steps under one lock. The lock is released before the base destructor calls
// removeLogSink, which then finds nothing to erase.
LogCapture::~LogCapture() {
    LogState& state = logState();
    std::lock_guard lock(state.mutex);
    if (silencesConsole_) {
        --state.consoleSilencers;
    }
    std::erase(state.sinks, this);
}

void LogCapture::write(LogLevel level, std::string_view text) {
    // The text is copied because the view may point to a string that is gone once the log call
    // returns.
    lines_.push_back({level, std::string(text)});
}

std::vector<std::string> LogCapture::plain() const {
    std::vector<std::string> texts;
    for (const LogLine& line : lines_) {
        if (line.level == LogLevel::Plain) {
            texts.push_back(line.text);
        }
    }
    return texts;
}

std::vector<std::string> LogCapture::errors() const {
    std::vector<std::string> texts;
    for (const LogLine& line : lines_) {
        if (line.level == LogLevel::Error) {
            texts.push_back(line.text);
        }
    }
    return texts;
}

bool LogCapture::contains(std::string_view text) const {
    return indexOf(text).has_value();
}

// A plain line with the same text does not count, unlike in contains.
bool LogCapture::containsError(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [text](const LogLine& line) {
        return line.level == LogLevel::Error && line.text == text;
    });
}

std::optional<std::size_t> LogCapture::indexOf(std::string_view text) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].text == text) {
            return i;
        }
    }
    return std::nullopt;
}

// One forward walk over the lines, in which other lines may stand between the matches. With the
// lines a, b, a, c, the texts a, a, c match at 0, 2 and 3, while a, b, b runs off the end and
// fails. An empty list of texts is in order.
bool LogCapture::inOrder(std::initializer_list<std::string_view> texts) const {
    std::size_t next = 0;
    for (std::string_view text : texts) {
        while (next < lines_.size() && lines_[next].text != text) {
            ++next;
        }
        if (next == lines_.size()) {
            return false;
        }
        // Stepping past the match makes a repeated text need a second line of its own.
        ++next;
    }
    return true;
}

}  // namespace engine
