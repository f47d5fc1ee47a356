/*
 * Saves the pending notifications to one file and reads them back, logging file errors instead of
 * passing them to the caller. Both directions share a flag: a read that fails with a file error
 * blocks later saves until a read gets through, so entries that never reached memory are not
 * replaced.
 */
#include "framework/notifications/DefaultSerializer.h"

#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "framework/notifications/NotificationsFile.h"

namespace BrumelGameEngine::MobileNotifications {

namespace fs = std::filesystem;

DefaultSerializer::DefaultSerializer(fs::path filename) : filename_(std::move(filename)) {}

void DefaultSerializer::Serialize(
    const std::vector<std::shared_ptr<PendingNotification>>& notifications) {
    if (unread_) {
        // What the file holds never reached the pending list: replacing it would drop it.
        if (!heldWriteReported_) {
            // Logged once per blocked period, since each further save would repeat it; a read that
            // gets through arms the message again.
            engine::logError("Did not save the pending notifications to " + filename_.string() +
                             ": the file could not be read and is kept as it is");
            heldWriteReported_ = true;
        }
        return;
    }
    std::vector<std::shared_ptr<IGameNotification>> list;
    list.reserve(notifications.size());
    for (const auto& pending : notifications) {
        list.push_back(pending->Notification);
    }
    try {
        engine::files::writeAtomically(filename_, WriteNotificationsFile(list));
    } catch (const engine::files::FileError& e) {
        engine::logError(std::string("Cannot save the pending notifications: ") + e.what());
    }
}

std::optional<std::vector<std::shared_ptr<IGameNotification>>> DefaultSerializer::Deserialize(
    IGameNotificationsPlatform& platform) {
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = engine::files::readAll(filename_);
    } catch (const engine::files::FileError& e) {
        engine::logError("Pending notifications file " + filename_.string() +
                         " could not be read (" + e.what() +
                         "); left it in place and will not write over it until it reads");
        unread_ = true;
        return std::nullopt;
    }
    unread_ = false;
    heldWriteReported_ = false;
    // No bytes and no error means there is nothing saved, which leaves writing allowed.
    if (!bytes) {
        return std::nullopt;
    }
    try {
        return ReadNotificationsFile(*bytes, platform);
    } catch (const NotificationsFileError& e) {
        // The bytes were read but do not parse. The flag stays false here, so the next save writes
        // a new file.
        engine::files::keepAside(filename_, "Pending notifications file", e.what(),
                                 "went on without saved notifications");
        return std::nullopt;
    }
}

}  // namespace BrumelGameEngine::MobileNotifications
