/*
 * Registers three report callbacks that read the live menu and notification managers and write
 * what they find as JSON. Nothing is captured at registration: each callback looks its manager up
 * when it runs, so a manager created later is still found. Without a manager the callback leaves
 * the value it was handed untouched.
 */
#include "framework/core/FrameworkReport.h"

#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/app/ReportSections.h"
#include "engine/core/World.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuManager.h"
#include "framework/menus/Popup.h"
#include "framework/notifications/MobileNotificationManager.h"

namespace BrumelGameEngine {

namespace {

using Json = nlohmann::ordered_json;

// "2025-03-14T09:30:00", to the second, on the player's calendar (no time zone).
std::string isoLocal(engine::platform::LocalTime time) {
    // Flooring splits the time into a date and a remainder of 0 to 86399 seconds, which holds even
    // for dates before 1970.
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{day};
    const long long seconds = std::chrono::floor<std::chrono::seconds>(time - day).count();
    char text[96];
    // A remainder of 34200 seconds prints as 09:30:00: 34200 / 3600 is 9, 570 % 60 is 30 and 34200
    // % 60 is 0.
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// An empty optional becomes an explicit null, so its key still appears in the entry.
template <typename T>
Json optionalJson(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

}  // namespace

void registerFrameworkReportSections() {
    engine::report::registerSection("page", [](Json& value) {
        const auto* menus = engine::findObjectOfType<MenuManager>();
        if (menus != nullptr && menus->CurrentMenu)
            value = menus->CurrentMenu->nameID;
    });
    engine::report::registerSection("popups", [](Json& value) {
        const auto* menus = engine::findObjectOfType<MenuManager>();
        if (menus == nullptr)
            return;
        // Made an array before the loop, so an empty stack reports [] and stays distinct from
        // having no menu manager.
        value = Json::array();
        for (const auto& popup : menus->StackPopup) {
            // Empty entries are skipped, so the array can be shorter than the stack.
            if (popup)
                value.push_back(popup->nameID);
        }
    });
    engine::report::registerSection("notifications", [](Json& value) {
        using MobileNotifications::MobileNotificationManager;
        const auto* manager = engine::findObjectOfType<MobileNotificationManager>();
        if (manager == nullptr)
            return;
        value = Json::array();
        for (const auto& pending : manager->PendingNotifications()) {
            const auto& notification = *pending->Notification;
            const auto when = notification.DeliveryTime();
            // Each inner pair starts with a string, which makes the JSON library build an object
            // from the list; the ordered type keeps the keys in the order written.
            value.push_back({{"id", optionalJson(notification.Id())},
                             {"title", optionalJson(notification.Title())},
                             {"fireTime", when ? Json(isoLocal(*when)) : Json(nullptr)}});
        }
    });
}

}  // namespace BrumelGameEngine
