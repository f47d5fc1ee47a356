#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "framework/notifications/IPendingNotificationsSerializer.h"

namespace BrumelGameEngine::MobileNotifications {

// Keeps the notifications in one file in the layout of NotificationsFile.h.
//
// - Serialize replaces the file atomically. A failed write logs an error naming the file and
//   leaves the old content.
// - Deserialize gives none when the file is missing. A file whose content does not decode is
//   moved aside to the same name + ".unreadable" (or -2, ... when taken), an error naming the
//   file and the problem is logged, and it reads as none, as if it were missing.
// - A file that is there but cannot be read (an I/O error, no file handle left) is reported,
//   reads as none and stays in place; Serialize then leaves it alone (one error logged) until a
//   later Deserialize has read it, since the notifications in it never reached the list that
//   Serialize would write.
class DefaultSerializer : public IPendingNotificationsSerializer {
public:
    static constexpr std::uint8_t Version = 0;

    explicit DefaultSerializer(std::filesystem::path filename);

    void Serialize(const std::vector<std::shared_ptr<PendingNotification>>& notifications) override;
    std::optional<std::vector<std::shared_ptr<IGameNotification>>> Deserialize(
        IGameNotificationsPlatform& platform) override;

    const std::filesystem::path& filename() const { return filename_; }

private:
    std::filesystem::path filename_;
    bool unread_ = false;
    bool heldWriteReported_ = false;
};

}  // namespace BrumelGameEngine::MobileNotifications
