#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/notifications/IGameNotification.h"
#include "framework/notifications/IGameNotificationsPlatform.h"

// The bytes of "notifications.bin", little-endian throughout:
//   version   1 byte, 0 (read and ignored)
//   count     signed 32-bit number of records
//   each record:
//     has-id 1 byte (0 or 1), then the id as signed 32-bit when 1
//     Title, Body, Subtitle, Group: strings (UTF-8 byte count as a 7-bit variable-length
//       integer, low bits first, then the bytes); an absent string is written empty
//     has-badge 1 byte (0 or 1), then the badge number as signed 32-bit when 1
//     delivery time: signed 64-bit ticks of 100 ns since 0001-01-01 00:00 local
// Bytes after the last record are ignored.
namespace BrumelGameEngine::MobileNotifications {

inline constexpr std::uint8_t kNotificationsFileVersion = 0;

// The bytes are not a notifications file; the message says what was wrong and where.
class NotificationsFileError : public std::runtime_error {
public:
    NotificationsFileError(const std::string& problem, std::size_t offset);
    std::size_t offset() const noexcept { return offset_; }

private:
    std::size_t offset_;
};

// Throws std::invalid_argument for a notification without a delivery time or with one outside
// the years 1 to 9999: such a file could not be read back.
std::vector<std::uint8_t> WriteNotificationsFile(
    std::span<const std::shared_ptr<IGameNotification>> notifications);

// Creates each notification through the platform (so it gets the platform's defaults), then
// sets what the record holds. All or nothing: throws NotificationsFileError and returns no
// partial list. Every length and count is checked against the bytes left before use.
std::vector<std::shared_ptr<IGameNotification>> ReadNotificationsFile(
    std::span<const std::uint8_t> bytes, IGameNotificationsPlatform& platform);

}  // namespace BrumelGameEngine::MobileNotifications
