#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Identity of an engine object in the handle table. The generation changes every time a
// slot is reused, so a stale id never resolves to a newer object.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    friend bool operator==(ObjectId, ObjectId) = default;
};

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
    static Object* resolve(ObjectId id);

protected:
    friend class World;
    void markDestroyRequested() { destroyRequested_ = true; }

private:
    ObjectId id_;
    bool destroyRequested_ = false;
};

}  // namespace engine
