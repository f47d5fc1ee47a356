#pragma once

#include <cstddef>
#include <new>

#include "engine/core/ComponentPool.h"
#include "engine/core/Object.h"
#include "engine/core/TypeMacros.h"

namespace engine {

class Behaviour;
class SceneObject;
class Transform;
class TypeDesc;

// Data attached to a scene object. Plain components hold data only; behaviours
// (Behaviour.h) add the engine hooks. A component always has an owner: it is made by
// SceneObject::addComponent and deleted with its object or by destroy().
class Component : public Object {
    ENGINE_ROOT_TYPE("engine::Component")
public:
    ~Component() override;

    // Components come from the component pool (see ComponentPool.h).
    static void* operator new(std::size_t size) { return componentPool::allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        componentPool::release(block, size);
    }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(block, size, align);
    }

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;

    // The reflected description of the dynamic type.
    const TypeDesc& typeDesc() const;

    template <typename T>
    T* getComponent() const;

    // This component as a behaviour, or nullptr: a flag test, for loops that run per event
    // where a failing dynamic_cast would cost the most (defined in Behaviour.h).
    Behaviour* asBehaviour();
    const Behaviour* asBehaviour() const;

protected:
    Component() = default;

private:
    friend class Behaviour;
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    bool isBehaviour_ = false;
};

}  // namespace engine
