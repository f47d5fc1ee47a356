#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

class FrameLoop;

// The state report of a headless or scripted run (--report FILE): one JSON object written when
// the run ends. The engine fills "frame", "scenes" (loaded, in load order), "activeScene",
// "timeScale", "errors" (every error line logged while the report was alive, the first
// kMaxErrors of them, with "errorsDropped" counting the rest) and "log" (the last kLogLines
// lines); the sections registered in ReportSections.h fill the rest.
//
// The report records the log from its construction. It never writes inside the persistent
// data folder, so the game's own files cannot be replaced by it.
class RunReport final : public LogSink {
public:
    static constexpr std::size_t kLogLines = 200;
    static constexpr std::size_t kMaxErrors = 1000;

    explicit RunReport(std::filesystem::path file);
    ~RunReport() override;
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    // Empty when `file` may be written; else why not (it lies in the game's data folder).
    static std::string refusal(const std::filesystem::path& file);

    // The report as JSON text.
    std::string text(FrameLoop& loop) const;
    // Writes the report atomically. False, with an error logged that names the file and the
    // reason, when it cannot be written.
    bool writeFile(FrameLoop& loop);

    void write(LogLevel level, std::string_view text) override;

private:
    std::filesystem::path file_;
    std::vector<std::string> errors_;
    std::size_t errorsDropped_ = 0;
    // A ring of the last kLogLines lines; next_ is where the next one goes.
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::size_t total_ = 0;
};

}  // namespace engine
