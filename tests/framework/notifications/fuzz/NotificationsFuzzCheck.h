#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/notifications/NotificationsFile.h"
#include "tests/framework/notifications/PlainNotifications.h"

namespace BrumelGameEngine::MobileNotifications::tests {

// What any bytes must lead to, for the fuzz target and the replay of its corpus: the reader
// refuses them with NotificationsFileError, or the notifications it creates write out to a
// file that reads back to the same notifications (compared through the bytes they write, so
// that the repaired UTF-8 of the texts must survive a second reading unchanged). Returns the
// broken rule; an exception of another type escapes to the caller.
inline std::optional<std::string> notificationsReaderViolation(
    std::span<const std::uint8_t> bytes) {
    PlainNotificationsPlatform platform;
    std::vector<std::shared_ptr<IGameNotification>> read;
    try {
        read = ReadNotificationsFile(bytes, platform);
    } catch (const NotificationsFileError& e) {
        if (e.offset() > bytes.size()) {
            return "an error points past the end of the bytes";
        }
        return std::nullopt;
    }
    if (platform.created != static_cast<int>(read.size())) {
        return "the reader created notifications it did not return";
    }
    const std::vector<std::uint8_t> written = WriteNotificationsFile(read);
    if (WriteNotificationsFile(ReadNotificationsFile(written, platform)) != written) {
        return "accepted notifications do not read back as written";
    }
    return std::nullopt;
}

}  // namespace BrumelGameEngine::MobileNotifications::tests
