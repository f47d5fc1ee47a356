/*
 * Turns a codec's refusal, or an attempt to edit a reference, into EditRejected, so callers such
 * as writeField have one exception type to catch, and gives reference targets a readable name.
 */
#include "engine/app/overlay/DataContexts.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeDesc.h"

namespace engine::overlay {

void EditReadContext::fail(const std::string& problem) const {
    throw EditRejected(problem);
}

void EditReadContext::deferReference(std::string, std::string, std::function<bool(Object*)>) {
    fail("references cannot be edited here");
}

std::string PathWriteContext::pathOf(const Object* target) const {
    if (const auto* object = dynamic_cast<const SceneObject*>(target))
        return object->path();
    if (const auto* component = dynamic_cast<const Component*>(target))
        return component->sceneObject().path() + "#" + component->typeDesc().name();
    // A null target fails both casts and ends here too.
    return "?";
}

}  // namespace engine::overlay
