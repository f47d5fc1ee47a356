/*
 * Reads the selection and drops it once its object is gone or marked for destruction.
 */
#include "engine/app/overlay/ObjectSelection.h"

namespace engine::overlay {

SceneObject* ObjectSelection::object() {
    SceneObject* object = selected_.get();
    if (object && object->isDestroyRequested())
        object = nullptr;
    if (!object)
        selected_.reset();
    return object;
}

}  // namespace engine::overlay
