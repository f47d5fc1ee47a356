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
        behaviours_.reserve(capacity);
        orders_.reserve(capacity);
        pending_.reserve(64);
    }

    void add(Behaviour& behaviour, std::uint64_t order);
    void remove(Behaviour& behaviour, std::uint64_t order);

    // `call` is expected to contain the hook's exceptions (callHook); should one pass anyway,
    // the list still leaves its pass, so later passes are not stuck deferring every change.
    template <typename Fn>
    void run(Fn&& call) {
        Pass pass(*this);
        const std::size_t count = behaviours_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (Behaviour* b = behaviours_[i])
                call(*b);
        }
    }

    std::size_t size() const { return behaviours_.size() + pending_.size(); }

private:
    struct Pending {
        Behaviour* behaviour;
        std::uint64_t order;
    };

    struct Pass {
        explicit Pass(HookList& list) : list(list) { ++list.depth_; }
        ~Pass() {
            if (--list.depth_ == 0 && (list.hasHoles_ || !list.pending_.empty()))
                list.settle();
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        HookList& list;
    };

    void insertSorted(Behaviour* behaviour, std::uint64_t order);
    void settle();

    // Parallel arrays sorted by creation order, so a pass reads pointers only. A cleared
    // slot keeps its order until the pass that cleared it ends.
    std::vector<Behaviour*> behaviours_;
    std::vector<std::uint64_t> orders_;
    std::vector<Pending> pending_;  // added during a pass
    int depth_ = 0;
    bool hasHoles_ = false;
};

}  // namespace engine
