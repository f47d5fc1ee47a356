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
// - Deserialize gives none when the file is missing. A file that cannot be read is moved aside
//   to the same name + ".unreadable" (or -2, ... when taken), an error naming the file and the
//   problem is logged, and it reads as none, as if it were missing.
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
};

}  // namespace BrumelGameEngine::MobileNotifications
