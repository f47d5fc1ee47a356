#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

// Slot 0 is never handed out so that a default ObjectId is always empty.
struct HandleTable {
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> freeSlots;

    ObjectId acquire(Object* object) {
        std::uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.push_back(Slot{});
        }
        slots[index].object = object;
        return ObjectId{index, slots[index].generation};
    }

    void release(ObjectId id) {
        Slot& slot = slots[id.index];
        slot.object = nullptr;
        // Skip generation 0 on wrap-around: it marks the empty id.
        if (++slot.generation == 0)
            slot.generation = 1;
        freeSlots.push_back(id.index);
    }
};

HandleTable& table() {
    static HandleTable instance;
    return instance;
}

}  // namespace

Object::Object() : id_(table().acquire(this)) {}

Object::~Object() {
    table().release(id_);
}

Object* Object::resolve(ObjectId id) {
    HandleTable& t = table();
    if (id.generation == 0 || id.index >= t.slots.size())
        return nullptr;
    const auto& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace engine
