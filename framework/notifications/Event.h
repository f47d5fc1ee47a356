#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace BrumelGameEngine::MobileNotifications {

// A list of handlers called in the order they were added. Adding and removing are safe from
// any thread; raising calls a copy of the list, so a handler may add or remove handlers.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using HandlerId = std::uint64_t;

    HandlerId add(Handler handler) {
        std::lock_guard lock(mutex_);
        const HandlerId id = nextId_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    // Removing an unknown handler does nothing.
    void remove(HandlerId id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    bool hasHandlers() const {
        std::lock_guard lock(mutex_);
        return !handlers_.empty();
    }
    void raise(Args... args) const {
        std::vector<std::pair<HandlerId, Handler>> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (const auto& entry : copy) {
            entry.second(args...);
        }
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<HandlerId, Handler>> handlers_;
    HandlerId nextId_ = 1;
};

}  // namespace BrumelGameEngine::MobileNotifications
