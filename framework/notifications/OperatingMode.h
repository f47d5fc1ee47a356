#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/Codecs.h"

namespace BrumelGameEngine::MobileNotifications {

// How the notification manager hands notifications to the device (flags).
enum class OperatingMode : std::int32_t {
    // Every notification goes to the device at once.
    NoQueue = 0,
    // Notifications with a delivery time wait in the pending list until the app goes to the
    // background; past ones are dropped.
    Queue = 1,
    // Every scheduled notification is cancelled when the app comes to the front.
    ClearOnForegrounding = 2,
    // With ClearOnForegrounding: saved notifications marked for it are scheduled again after
    // the clearing.
    RescheduleAfterClearing = 4,
    QueueAndClear = 3,
    QueueClearAndReschedule = 7,
};

constexpr bool HasFlag(OperatingMode mode, OperatingMode flag) {
    return (static_cast<std::int32_t>(mode) & static_cast<std::int32_t>(flag)) ==
           static_cast<std::int32_t>(flag);
}

}  // namespace BrumelGameEngine::MobileNotifications

template <>
struct engine::EnumTraits<BrumelGameEngine::MobileNotifications::OperatingMode> {
    using Mode = BrumelGameEngine::MobileNotifications::OperatingMode;
    static constexpr std::array<std::pair<std::string_view, Mode>, 6> entries{{
        {"NoQueue", Mode::NoQueue},
        {"Queue", Mode::Queue},
        {"ClearOnForegrounding", Mode::ClearOnForegrounding},
        {"RescheduleAfterClearing", Mode::RescheduleAfterClearing},
        {"QueueAndClear", Mode::QueueAndClear},
        {"QueueClearAndReschedule", Mode::QueueClearAndReschedule},
    }};
};
