/*
 * Implements the default push for level props and registers the level types.
 */
#include "framework/level/LevelObjectBase.h"

#include "engine/core/SceneObject.h"
#include "engine/physics2d/Body2D.h"
#include "framework/level/ActionOnTrigger2D.h"

namespace BrumelGameEngine {

// The body is looked up on each call, so one added or removed later is taken into account.
void LevelObjectBase::Bump(glm::vec2 force) {
    if (engine::Body2D* body = getComponent<engine::Body2D>())
        body->addForce(force, engine::ForceMode2D::Force);
}

void registerLevelTypes() {
    engine::registerType<LevelObjectBase>();
    engine::registerType<TouchActionBase>();
    engine::registerType<ActionOnTrigger2D>();
}

}  // namespace BrumelGameEngine
