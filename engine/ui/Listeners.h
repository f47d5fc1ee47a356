#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

// C++ callbacks of a control, called after its wired event. Adding returns an id for removal.
// A callback may add or remove callbacks (the call goes over a copy of the list).
template <typename... Args>
class Listeners {
public:
    using Callback = std::function<void(Args...)>;

    int add(Callback callback) {
        const int id = ++lastId_;
        entries_.emplace_back(id, std::move(callback));
        return id;
    }
    void remove(int id) {
        std::erase_if(entries_, [id](const auto& entry) { return entry.first == id; });
    }
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }

    void call(Args... args) const {
        if (entries_.empty())
            return;
        const auto snapshot = entries_;
        for (const auto& entry : snapshot)
            entry.second(args...);
    }

private:
    std::vector<std::pair<int, Callback>> entries_;
    int lastId_ = 0;
};

}  // namespace engine::ui
