/*
 * Switches off just the object carrying the collider; a parent of it stays active.
 */
#include "game/props/DesactiveObject.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace BrumelGame {

void DesactiveObject::onTriggerEntered(engine::Collider& other) {
    other.sceneObject().setActive(false);
}

}  // namespace BrumelGame
