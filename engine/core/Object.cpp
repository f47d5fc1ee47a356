/*
 * Ties each object's lifetime to a slot in the handle table: the constructor acquires it and the
 * destructor releases it.
 */
#include "engine/core/Object.h"

namespace engine {
namespace detail {

ObjectId HandleTable::acquire(Object* object) {
    if (slots.empty())
        slots.push_back(Slot{});  // never handed out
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

void HandleTable::release(ObjectId id) {
    Slot& slot = slots[id.index];
    slot.object = nullptr;
    // Skip generation 0 on wrap-around: it marks the empty id.
    if (++slot.generation == 0)
        slot.generation = 1;
    // Freed slots are reused last in, first out. Slot 5 released at generation 1 comes back as {5,
    // 2}, so the old id {5, 1} resolves to nullptr.
    freeSlots.push_back(id.index);
}

}  // namespace detail

Object::Object() : id_(detail::handleTable.acquire(this)) {}

Object::~Object() {
    detail::handleTable.release(id_);
}

}  // namespace engine
