#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace engine::render {

// The components of one kind that are currently active and enabled, kept by the components
// themselves (add in onEnabled, remove in onDisabled and in the destructor, which also runs
// when a world is torn down without hooks). Drawing walks these lists instead of the scene
// tree. Order: enabling order (the last entry is the one enabled most recently).
template <typename T>
class EnabledList {
public:
    explicit EnabledList(std::size_t reserve) { items_.reserve(reserve); }

    void add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end())
            items_.push_back(item);
    }
    void remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end())
            return;
        items_.erase(it);
    }
    std::span<T* const> items() const { return items_; }

private:
    std::vector<T*> items_;
};

// The one list of T, made on first use with room for `Reserve` entries.
template <typename T, std::size_t Reserve>
EnabledList<T>& enabledListOf() {
    static EnabledList<T> list(Reserve);
    return list;
}

}  // namespace engine::render
