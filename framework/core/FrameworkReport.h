#pragma once

namespace BrumelGameEngine {

// Adds the framework's sections to the run report: "page" (the menu manager's current page
// name ID, or null), "popups" (the popup stack's name IDs, bottom first, or null without a
// menu manager) and "notifications" (the notification manager's pending list: id, title and
// fire time as ISO 8601 local time, or null without the manager).
void registerFrameworkReportSections();

}  // namespace BrumelGameEngine
