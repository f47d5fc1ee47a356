#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Identity of an engine object in the handle table. The generation changes every time a
// slot is reused, so a stale id never resolves to a newer object.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object;

namespace detail {

// Every live object by slot. Slot 0 is never handed out, so that a default ObjectId is always
// empty. In the header, constant-initialised, so that resolving a Ref (done for every event and
// hook) is a few inlined loads with no initialisation check.
struct HandleTable {
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots;  // slot 0 is made with the first object
    std::vector<std::uint32_t> freeSlots;

    ObjectId acquire(Object* object);
    void release(ObjectId id);

    Object* resolve(ObjectId id) const {
        if (id.generation == 0 || id.index >= slots.size())
            return nullptr;
        const Slot& slot = slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
};

constinit inline HandleTable handleTable;

}  // namespace detail

// Base of everything a Ref<T> can point at: scene objects and components.
// Registers itself in the handle table for its whole lifetime. Not copyable: identity matters.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    // True once destruction has been requested; the object stays usable until the
    // end of the frame, when it is really deleted and every Ref to it reads as empty.
    bool isDestroyRequested() const { return destroyRequested_; }

    // Looks up a live object by id; nullptr once it has been deleted.
    static Object* resolve(ObjectId id) { return detail::handleTable.resolve(id); }

protected:
    friend class World;
    void markDestroyRequested() { destroyRequested_ = true; }

private:
    ObjectId id_;
    bool destroyRequested_ = false;
};

}  // namespace engine
