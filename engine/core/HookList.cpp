/*
 * Keeps behaviours and their creation orders in two arrays sorted together, and lets them change
 * while a pass is running. Outside a pass, add and remove edit the arrays at once; during one, add
 * only queues and remove only nulls the slot, so the indices the pass walks stay valid. When the
 * outermost pass ends, settle applies what was put off.
 */
#include "engine/core/HookList.h"

#include <algorithm>

namespace engine {

void HookList::insertSorted(Behaviour* behaviour, std::uint64_t order) {
    if (orders_.empty() || orders_.back() < order) {
        behaviours_.push_back(behaviour);  // the usual case: the newest behaviour
        orders_.push_back(order);
        return;
    }
    const auto at = std::lower_bound(orders_.begin(), orders_.end(), order);
    const auto index = at - orders_.begin();
    if (at != orders_.end() && *at == order) {
        behaviours_[static_cast<std::size_t>(index)] = behaviour;  // its own cleared slot
        return;
    }
    orders_.insert(at, order);
    behaviours_.insert(behaviours_.begin() + index, behaviour);
}

void HookList::add(Behaviour& behaviour, std::uint64_t order) {
    if (depth_ > 0) {
        pending_.push_back({&behaviour, order});
    } else {
        insertSorted(&behaviour, order);
    }
}

void HookList::remove(Behaviour& behaviour, std::uint64_t order) {
    // A behaviour added during this pass is still in the queue, so dropping that entry undoes the
    // add.
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->behaviour == &behaviour) {
            pending_.erase(it);
            return;
        }
    }
    const auto at = std::lower_bound(orders_.begin(), orders_.end(), order);
    if (at == orders_.end() || *at != order)
        return;
    const auto index = at - orders_.begin();
    if (behaviours_[static_cast<std::size_t>(index)] != &behaviour)
        return;
    if (depth_ > 0) {
        behaviours_[static_cast<std::size_t>(index)] = nullptr;
        hasHoles_ = true;
    } else {
        orders_.erase(at);
        behaviours_.erase(behaviours_.begin() + index);
    }
}

void HookList::settle() {
    if (hasHoles_) {
        // Slots A, null, C with orders 1, 2, 3 become A, C with orders 1, 3.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < behaviours_.size(); ++i) {
            if (!behaviours_[i])
                continue;
            behaviours_[kept] = behaviours_[i];
            orders_[kept] = orders_[i];
            ++kept;
        }
        behaviours_.resize(kept);
        orders_.resize(kept);
        hasHoles_ = false;
    }
    // Inserted after the holes are closed, because insertSorted searches orders_ and needs both
    // arrays to match.
    for (const Pending& p : pending_)
        insertSorted(p.behaviour, p.order);
    pending_.clear();
}

}  // namespace engine
