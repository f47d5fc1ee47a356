#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine::overlay {

// The scene object the inspector shows. Held by handle, so an object that is destroyed is
// dropped rather than followed: once its destruction has been requested (or it is gone)
// the selection reads as empty, and a later object reusing its slot is never picked up.
class ObjectSelection {
public:
    void select(SceneObject* object) { selected_ = Ref<SceneObject>(object); }
    void clear() { selected_.reset(); }

    // The selected object, or nullptr; clears the selection when its object is going away.
    // The pointer must not be kept past the calling code.
    SceneObject* object();

    bool isSelected(const SceneObject& object) const { return selected_.id() == object.id(); }

private:
    Ref<SceneObject> selected_;
};

}  // namespace engine::overlay
