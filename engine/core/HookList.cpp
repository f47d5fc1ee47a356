#include "engine/core/HookList.h"

#include <algorithm>

namespace engine {

void HookList::insertSorted(Entry entry) {
    if (entries_.empty() || entries_.back().order < entry.order) {
        entries_.push_back(entry);  // the usual case: the newest behaviour
        return;
    }
    auto at = std::lower_bound(entries_.begin(), entries_.end(), entry.order,
                               [](const Entry& e, std::uint64_t order) { return e.order < order; });
    if (at != entries_.end() && at->order == entry.order) {
        at->behaviour = entry.behaviour;  // a cleared slot of the same behaviour
        return;
    }
    entries_.insert(at, entry);
}

void HookList::add(Behaviour& behaviour, std::uint64_t order) {
    if (depth_ > 0) {
        pending_.push_back({&behaviour, order});
    } else {
        insertSorted({&behaviour, order});
    }
}

void HookList::remove(Behaviour& behaviour, std::uint64_t order) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->behaviour == &behaviour) {
            pending_.erase(it);
            return;
        }
    }
    auto at = std::lower_bound(entries_.begin(), entries_.end(), order,
                               [](const Entry& e, std::uint64_t o) { return e.order < o; });
    if (at == entries_.end() || at->behaviour != &behaviour)
        return;
    if (depth_ > 0) {
        at->behaviour = nullptr;
        hasHoles_ = true;
    } else {
        entries_.erase(at);
    }
}

void HookList::settle() {
    if (hasHoles_) {
        std::erase_if(entries_, [](const Entry& e) { return e.behaviour == nullptr; });
        hasHoles_ = false;
    }
    for (const Entry& entry : pending_)
        insertSorted(entry);
    pending_.clear();
}

}  // namespace engine
