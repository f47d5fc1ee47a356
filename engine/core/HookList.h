#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

// The behaviours one frame pass calls: only those that are runnable (active, enabled and
// started), in creation order. A pass costs one indirect call per listed behaviour and
// nothing for the others.
//
// Changes during a pass are deferred the way the frame loop promises: a behaviour added
// while the list is being run starts in the next pass; one removed is skipped from then on
// and its slot is cleared after the pass.
class HookList {
public:
    explicit HookList(std::size_t capacity = 256) {
        entries_.reserve(capacity);
        pending_.reserve(64);
    }

    void add(Behaviour& behaviour, std::uint64_t order);
    void remove(Behaviour& behaviour, std::uint64_t order);

    template <typename Fn>
    void run(Fn&& call) {
        ++depth_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (Behaviour* b = entries_[i].behaviour)
                call(*b);
        }
        if (--depth_ == 0)
            settle();
    }

    std::size_t size() const { return entries_.size() + pending_.size(); }

private:
    struct Entry {
        Behaviour* behaviour;
        std::uint64_t order;
    };

    void insertSorted(Entry entry);
    void settle();

    std::vector<Entry> entries_;  // sorted by order; cleared slots keep their order
    std::vector<Entry> pending_;  // added during a pass
    int depth_ = 0;
    bool hasHoles_ = false;
};

}  // namespace engine
