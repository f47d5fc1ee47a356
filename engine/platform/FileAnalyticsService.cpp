/*
 * Formats each event as one JSON line, sends it to the collector if one is open, and adds it to a
 * size-limited file. Adding means reading the whole file, appending in memory and replacing it, so
 * the cost of an event grows with the file. File errors are logged and end there, so the caller is
 * not disturbed.
 */
#include "engine/platform/FileAnalyticsService.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine::platform {

namespace fs = std::filesystem;
// Ordered, so a line reads time, event, name, then the rest.
using json = nlohmann::ordered_json;

namespace {

// Visiting the variant keeps each value's own JSON type, so a bool or number is not turned into
// text. Keys come out sorted because the source is a std::map.
json dataToJson(const AnalyticsData& data) {
    json out = json::object();
    for (const auto& entry : data) {
        std::visit([&out, &entry](const auto& v) { out[entry.first] = v; }, entry.second);
    }
    return out;
}

}  // namespace

std::string analyticsEventLine(const AnalyticsEvent& event, UtcTime at) {
    json line = json::object();
    // floor rounds towards the earlier millisecond on both sides of 1970, where a plain cast would
    // round towards zero.
    line["time_ms"] = std::chrono::floor<std::chrono::milliseconds>(at).time_since_epoch().count();
    line["event"] = analyticsEventName(event.kind);
    if (analyticsEventHasName(event.kind)) {
        line["name"] = event.name;
    }
    if (event.kind == AnalyticsEventKind::TutorialStep) {
        line["step"] = event.stepIndex;
    }
    if (event.kind == AnalyticsEventKind::AdAction) {
        line["rewarded"] = event.rewarded;
        line["network"] = adNetworkName(event.network);
        line["placement"] = event.placementId;
    }
    if (event.data) {
        line["data"] = dataToJson(*event.data);
    }
    // Names and values come from the game; a stray invalid byte must not lose the event.
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

FileAnalyticsService::FileAnalyticsService(fs::path file, std::size_t maxFileBytes)
    : fixedFile_(std::move(file)), maxFileBytes_(maxFileBytes) {}

fs::path FileAnalyticsService::file() const {
    return fixedFile_.empty() ? paths::persistentDataPath() / kFileName : fixedFile_;
}

void FileAnalyticsService::record(const AnalyticsEvent& event) {
    const std::string line = analyticsEventLine(event, wallClock().now());
    // Sent before the file work, so a file error cannot hold the line back.
    if (collector_.isOpen()) {
        collector_.send(line);
    }
    const fs::path target = file();
    try {
        std::string content = files::readText(target).value_or("");
        // The extra 1 is the line break. With a limit of 100 and 80 bytes stored, a 19-byte line
        // still fits, while a 20-byte line moves the old content out first. An empty file is not
        // moved, so a line longer than the limit is still written.
        if (!content.empty() && content.size() + line.size() + 1 > maxFileBytes_) {
            fs::path older = target;
            older += ".1";
            // The old lines are stored here before the main file is replaced. If this write
            // throws, the main file keeps them and only the new event is lost.
            files::writeAtomically(older, content);
            content.clear();
        }
        content += line;
        content += '\n';
        files::writeAtomically(target, content);
    } catch (const files::FileError& e) {
        logError(std::string("Cannot record the analytics event ") +
                 std::string(analyticsEventName(event.kind)) + ": " + e.what());
    }
}

bool FileAnalyticsService::setCollectorAddress(std::string_view address) {
    if (address.empty()) {
        collector_.close();
        return true;
    }
    std::string problem;
    if (!collector_.open(address, problem)) {
        logError("Analytics collector address not used: " + problem);
        return false;
    }
    return true;
}

}  // namespace engine::platform
