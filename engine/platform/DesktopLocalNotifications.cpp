/*
 * Keeps notification channels, a schedule and a displayed list in memory and mirrors them to a
 * JSON file. Most calls enter through state(), which loads the file lazily, and a call that
 * changes the lists saves before it returns. Time moves entries one way: takeDue shifts them from
 * scheduled to displayed, silently during load and with a log line and handler calls from poll.
 * Both rely on the scheduled list being sorted by fire time.
 */
#include "engine/platform/DesktopLocalNotifications.h"

#include <algorithm>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine::platform {

namespace fs = std::filesystem;

namespace {

// Serves both lists: scheduled entries wrap the notification that holds the id, displayed ones
// hold it directly. The branch must be if constexpr because each access compiles for only one
// entry type. The result tells callers whether anything went, so they can skip a needless save.
template <typename List>
bool eraseId(List& list, std::int32_t id) {
    const auto before = list.size();
    std::erase_if(list, [id](const auto& entry) {
        if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, ScheduledNotification>) {
            return entry.notification.id == id;
        } else {
            return entry.id == id;
        }
    });
    return list.size() != before;
}

// New entries are appended, so the oldest sit at the front and go first: with 53 entries and a
// limit of 50, the first 3 are erased.
void trimDisplayed(LocalNotificationState& s) {
    if (s.displayed.size() > DesktopLocalNotifications::kMaxDisplayed) {
        const auto extra = s.displayed.size() - DesktopLocalNotifications::kMaxDisplayed;
        s.displayed.erase(s.displayed.begin(),
                          s.displayed.begin() + static_cast<std::ptrdiff_t>(extra));
    }
}

}  // namespace

DesktopLocalNotifications::DesktopLocalNotifications(fs::path file) : fixedFile_(std::move(file)) {}

// The path is worked out on each call, so a changed data folder triggers a reload. The reference
// is to the one state_ member, whose contents a reload replaces.
LocalNotificationState& DesktopLocalNotifications::state() const {
    fs::path file = fixedFile_.empty() ? paths::persistentDataPath() / kFileName : fixedFile_;
    if (!loaded_ || file != loadedFrom_) {
        load(std::move(file));
    }
    return state_;
}

// The state is emptied and marked loaded before reading, so a failed read leaves an empty schedule
// and is not retried on every call, only when the path changes.
void DesktopLocalNotifications::load(fs::path file) const {
    state_ = {};
    loadedFrom_ = std::move(file);
    loaded_ = true;
    std::optional<std::string> text;
    try {
        text = files::readText(loadedFrom_);
    } catch (const files::FileError& e) {
        logError(std::string("Cannot load the notification schedule: ") + e.what());
        return;
    }
    if (!text) {
        return;
    }
    try {
        state_ = scheduleFromJson(*text);
    } catch (const ScheduleFormatError& e) {
        // The parse threw before the assignment to state_, so the state is still the empty one set
        // above.
        files::keepAside(loadedFrom_, "Notification schedule", e.what(),
                         "started with no notifications");
        return;
    }
    // Kept in time order whatever the file says, so the earliest is always first.
    std::stable_sort(state_.scheduled.begin(), state_.scheduled.end(),
                     [](const auto& a, const auto& b) { return a.fireAt < b.fireAt; });
    // The returned list is used only to see whether anything moved; no line is logged and no
    // handler runs for these.
    if (!takeDue(wallClock().now()).empty()) {
        save();
    }
}

// A failed write is only logged. Memory then stays ahead of the file until a later save succeeds.
void DesktopLocalNotifications::save() const {
    try {
        files::writeAtomically(loadedFrom_, scheduleToJson(state_));
    } catch (const files::FileError& e) {
        logError(std::string("Cannot save the notification schedule: ") + e.what());
    }
}

// A channel whose id is already known is replaced in place, so ids stay unique and the order is
// kept.
void DesktopLocalNotifications::registerChannel(const NotificationChannel& channel) {
    LocalNotificationState& s = state();
    const auto it = std::find_if(s.channels.begin(), s.channels.end(),
                                 [&](const auto& c) { return c.id == channel.id; });
    if (it != s.channels.end()) {
        *it = channel;
    } else {
        s.channels.push_back(channel);
    }
    save();
}

std::optional<NotificationChannel> DesktopLocalNotifications::channel(std::string_view id) const {
    const LocalNotificationState& s = state();
    const auto it = std::find_if(s.channels.begin(), s.channels.end(),
                                 [&](const auto& c) { return c.id == id; });
    if (it == s.channels.end()) {
        return std::nullopt;
    }
    return *it;
}

// Reads state_ directly to spare a path look-up per candidate id, so the caller must have gone
// through state() first, as takeFreeId does.
bool DesktopLocalNotifications::idInUse(std::int32_t id) const {
    const LocalNotificationState& s = state_;
    return std::any_of(s.scheduled.begin(), s.scheduled.end(),
                       [id](const auto& e) { return e.notification.id == id; }) ||
           std::any_of(s.displayed.begin(), s.displayed.end(),
                       [id](const auto& e) { return e.id == id; });
}

std::int32_t DesktopLocalNotifications::takeFreeId() {
    LocalNotificationState& s = state();
    // Fewer notifications than ids exist, so the search ends.
    for (;;) {
        // A stored value below 1 restarts at 1, and the largest id wraps to 1 instead of
        // overflowing. With nextId 5 and id 5 in use, the loop returns 6 and leaves nextId at 7.
        // The new counter reaches the file with the save in schedule().
        const std::int32_t id = s.nextId < 1 ? 1 : s.nextId;
        s.nextId = id == std::numeric_limits<std::int32_t>::max() ? 1 : id + 1;
        if (!idInUse(id)) {
            return id;
        }
    }
}

void DesktopLocalNotifications::schedule(const LocalNotification& notification,
                                         std::string_view channel, std::int32_t id) {
    LocalNotificationState& s = state();
    // An id stands for one notification, so scheduling it again replaces the pending entry and
    // also takes down a displayed one.
    eraseId(s.scheduled, id);
    eraseId(s.displayed, id);
    ScheduledNotification entry{{id, std::string(channel), notification},
                                toUtc(notification.fireTime)};
    // After the ones due at the same instant, so equal times show in sending order.
    const auto at = std::upper_bound(s.scheduled.begin(), s.scheduled.end(), entry.fireAt,
                                     [](UtcTime t, const auto& e) { return t < e.fireAt; });
    // With entries at 10, 20 and 30, a new one at 20 goes just before 30. Inserting here keeps the
    // list sorted without another sort.
    s.scheduled.insert(at, std::move(entry));
    save();
}

std::int32_t DesktopLocalNotifications::sendNotification(const LocalNotification& notification,
                                                         std::string_view channel) {
    const std::int32_t id = takeFreeId();
    schedule(notification, channel, id);
    return id;
}

void DesktopLocalNotifications::sendNotificationWithExplicitId(
    const LocalNotification& notification, std::string_view channel, std::int32_t id) {
    schedule(notification, channel, id);
}

void DesktopLocalNotifications::cancelScheduledNotification(std::int32_t id) {
    if (eraseId(state().scheduled, id)) {
        save();
    }
}

void DesktopLocalNotifications::cancelDisplayedNotification(std::int32_t id) {
    if (eraseId(state().displayed, id)) {
        save();
    }
}

void DesktopLocalNotifications::cancelNotification(std::int32_t id) {
    LocalNotificationState& s = state();
    // Both erasures run before the test; placed inside the || the second would be skipped whenever
    // the first removed something.
    const bool scheduled = eraseId(s.scheduled, id);
    const bool displayed = eraseId(s.displayed, id);
    if (scheduled || displayed) {
        save();
    }
}

void DesktopLocalNotifications::cancelAllScheduledNotifications() {
    LocalNotificationState& s = state();
    if (!s.scheduled.empty()) {
        s.scheduled.clear();
        save();
    }
}

void DesktopLocalNotifications::cancelAllDisplayedNotifications() {
    LocalNotificationState& s = state();
    if (!s.displayed.empty()) {
        s.displayed.clear();
        save();
    }
}

std::optional<DeliveredNotification> DesktopLocalNotifications::openingNotification() const {
    return opening_;
}

bool DesktopLocalNotifications::openWithNotification(std::int32_t id) {
    const LocalNotificationState& s = state();
    const auto it = std::find_if(s.displayed.begin(), s.displayed.end(),
                                 [id](const auto& d) { return d.id == id; });
    if (it == s.displayed.end()) {
        return false;
    }
    // A copy, so cancelling or trimming the displayed entry later does not affect it. It lives in
    // memory only and is not saved.
    opening_ = *it;
    return true;
}

LocalNotificationPackage::HandlerId DesktopLocalNotifications::addReceivedHandler(
    ReceivedHandler handler) {
    // Subscribing is when a running app starts listening: the schedule is loaded now, so that
    // notifications that came due while it was closed count as shown before it ran.
    state();
    // Ids count up and are not handed out again after removal, so a stale id cannot remove someone
    // else's handler.
    const HandlerId id = nextHandler_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void DesktopLocalNotifications::removeReceivedHandler(HandlerId handler) {
    std::erase_if(handlers_, [handler](const auto& h) { return h.first == handler; });
}

// Walks from the front and stops at the first entry later than now, which is correct only while
// the list is sorted. An entry due exactly now counts: with 10, 20 and 30 at time 20, the first
// two move. It is const, working on mutable state, so that load() can call it.
std::vector<DeliveredNotification> DesktopLocalNotifications::takeDue(UtcTime now) const {
    std::vector<DeliveredNotification> due;
    auto& scheduled = state_.scheduled;
    auto end = scheduled.begin();
    while (end != scheduled.end() && end->fireAt <= now) {
        due.push_back(end->notification);
        ++end;
    }
    if (due.empty()) {
        return due;
    }
    scheduled.erase(scheduled.begin(), end);
    state_.displayed.insert(state_.displayed.end(), due.begin(), due.end());
    // Trimming affects only the displayed list. If 60 fall due together, all 60 are returned but
    // the latest 50 stay displayed.
    trimDisplayed(state_);
    return due;
}

void DesktopLocalNotifications::poll() {
    // Per frame: no file look-up and no allocation unless something is due. A package that was
    // never used has nothing loaded, hence nothing to show.
    if (!loaded_ || state_.scheduled.empty() ||
        state_.scheduled.front().fireAt > wallClock().now()) {
        // The front entry is the earliest, so one comparison answers for the whole list; the empty
        // test has to precede front().
        return;
    }
    const std::vector<DeliveredNotification> due = takeDue(wallClock().now());
    // Saved before any handler runs, so handlers that query the package find these already
    // displayed, and a handler that throws does not cause them to be shown again after a restart.
    save();
    for (const DeliveredNotification& d : due) {
        log("Notification shown: " + d.notification.title + " - " + d.notification.text);
    }
    // A handler may add or remove handlers.
    const auto handlers = handlers_;
    // Both lists are local copies, so handlers may also schedule or cancel. A handler removed
    // during this round is still called until the round ends.
    for (const DeliveredNotification& d : due) {
        for (const auto& [id, handler] : handlers) {
            handler(d);
        }
    }
}

std::vector<DeliveredNotification> DesktopLocalNotifications::scheduledNotifications() const {
    std::vector<DeliveredNotification> list;
    for (const ScheduledNotification& s : state().scheduled) {
        list.push_back(s.notification);
    }
    return list;
}

std::vector<DeliveredNotification> DesktopLocalNotifications::displayedNotifications() const {
    return state().displayed;
}

}  // namespace engine::platform
