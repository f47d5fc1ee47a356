#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::render::gl {

// The bookkeeping the mesh and texture caches share: one slot per asset that has GPU objects,
// found again through the handle the asset keeps (slot + 1; 0 names none). A handle is
// trusted only if its slot was made for that very asset, so a copied asset, or one whose
// handle comes from another cache, gets a slot of its own. Slots of assets that are gone are
// reused, so a steady set of assets makes the table stop growing.
template <typename Asset, typename Gpu>
class GlSlotTable {
public:
    struct Slot {
        const Asset* asset = nullptr;
        // The shared pointer the asset lives in, when one was given: once it expires the
        // slot's GPU objects can go.
        std::weak_ptr<const Asset> life;
        bool tracked = false;
        std::uint32_t revision = 0;
        Gpu gpu{};
    };

    // The asset's slot, or null when `handle` does not name a slot made for it.
    Slot* find(const Asset& asset, std::uint32_t handle) {
        if (handle == 0 || handle > slots_.size() || slots_[handle - 1].asset != &asset)
            return nullptr;
        return &slots_[handle - 1];
    }

    // A fresh slot for `asset`; `handle` is set to name it.
    Slot& add(const Asset& asset, std::uint32_t& handle) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            slots_.emplace_back();
            index = std::uint32_t(slots_.size() - 1);
        }
        Slot& slot = slots_[index];
        slot = Slot{};
        slot.asset = &asset;
        handle = index + 1;
        return slot;
    }

    // Keeps the first shared pointer given for the slot's asset.
    static void track(Slot& slot, const std::shared_ptr<const Asset>& life) {
        if (life && !slot.tracked) {
            slot.life = life;
            slot.tracked = true;
        }
    }

    // release(gpu) for each asset whose shared pointer has expired; its slot is then free.
    template <typename Release>
    void collectUnused(Release&& release) {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            Slot& slot = slots_[i];
            if (slot.asset != nullptr && slot.tracked && slot.life.expired()) {
                release(slot.gpu);
                slot = Slot{};
                free_.push_back(std::uint32_t(i));
            }
        }
    }

    // release(gpu) for every slot in use, for the cache's destructor.
    template <typename Release>
    void releaseAll(Release&& release) {
        for (Slot& slot : slots_)
            if (slot.asset != nullptr)
                release(slot.gpu);
        slots_.clear();
        free_.clear();
    }

    std::size_t liveCount() const {
        std::size_t count = 0;
        for (const Slot& slot : slots_)
            count += slot.asset != nullptr ? 1 : 0;
        return count;
    }

private:
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine::render::gl
