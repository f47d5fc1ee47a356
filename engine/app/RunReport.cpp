/*
 * Records the log while it is alive and turns it, with the state of the world, into a JSON report
 * at the end of a run. Log lines arrive through write, which keeps the first errors and a ring of
 * the latest lines. writeFile checks the destination, has text build the whole document, and then
 * replaces the file in one go.
 */
#include "engine/app/RunReport.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/app/FrameLoop.h"
#include "engine/app/ReportSections.h"
#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Resolves links in the part of the path that exists, as the report file itself may not exist yet.
// If that fails, the path is only made absolute and tidied as text.
std::filesystem::path comparable(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::absolute(path).lexically_normal() : full;
}

}  // namespace

RunReport::RunReport(std::filesystem::path file) : file_(std::move(file)) {
    // The ring has its full size before the sink is added, because write indexes into it without a
    // check.
    lines_.resize(kLogLines);
    addLogSink(this);
}

RunReport::~RunReport() {
    removeLogSink(this);
}

std::string RunReport::refusal(const std::filesystem::path& file) {
    const std::filesystem::path target = comparable(file);
    const std::filesystem::path data = comparable(paths::persistentDataPath());
    // Compares whole path components, not characters. With data folder /a/data, the file
    // /a/data/x.json matches to the end and is refused, while /a/database/x.json differs at the
    // last component and passes.
    const auto [dataEnd, unused] =
        std::mismatch(data.begin(), data.end(), target.begin(), target.end());
    if (dataEnd == data.end())
        return "it lies in the game's data folder " + paths::persistentDataPath().string();
    return {};
}

void RunReport::write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) {
        if (errors_.size() < kMaxErrors)
            errors_.emplace_back(text);
        else
            ++errorsDropped_;
    }
    // Assigning into the ring reuses each line's buffer once it has grown.
    lines_[next_].assign(text);
    next_ = (next_ + 1) % kLogLines;
    ++total_;
}

std::string RunReport::text(FrameLoop& loop) const {
    nlohmann::ordered_json report;
    report["frame"] = Time::frameCount();
    nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
    for (const Scene* scene : loop.world().loadedScenes())
        scenes.push_back(scene->name());
    report["scenes"] = scenes;
    const Scene* active = loop.world().activeScene();
    report["activeScene"] = active != nullptr ? nlohmann::ordered_json(active->name()) : nullptr;
    report["timeScale"] = Time::timeScale();
    report::forEachSection([&](const std::string& name, const report::SectionWriter& writer) {
        nlohmann::ordered_json value;
        writer(value);
        report[name] = std::move(value);
    });
    report["errors"] = errors_;
    report["errorsDropped"] = errorsDropped_;
    nlohmann::ordered_json log = nlohmann::ordered_json::array();
    // Oldest line first. After 203 lines next_ is 3 and all 200 slots are kept, so reading starts
    // at slot 3. After 5 lines it starts at (5 + 200 - 5) % 200, which is slot 0.
    const std::size_t kept = total_ < kLogLines ? total_ : kLogLines;
    for (std::size_t i = 0; i < kept; ++i)
        log.push_back(lines_[(next_ + kLogLines - kept + i) % kLogLines]);
    report["log"] = log;
    // Replaces text that is not UTF-8 rather than failing on a log line.
    return report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool RunReport::writeFile(FrameLoop& loop) {
    if (const std::string why = refusal(file_); !why.empty()) {
        logError("Report not written to " + file_.string() + ": " + why);
        return false;
    }
    try {
        // Built before the file is touched, so a section writer that throws leaves an earlier
        // report as it was.
        const std::string content = text(loop);
        files::writeAtomically(file_, content);
    } catch (const std::exception& e) {
        logError("Report not written to " + file_.string() + ": " + e.what());
        return false;
    }
    log("Report written to " + file_.string());
    return true;
}

}  // namespace engine
