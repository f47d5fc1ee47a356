#include "engine/app/EngineTypes.h"

#include "engine/anim/AnimationTypes.h"

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/Template.h"

namespace engine {

void registerEngineTypes() {
    registerType<Behaviour>();
    registerType<SceneObject>();
    Template::registerLoader();
    registerAnimationTypes();
    registerType<Body2D>();
    registerType<BoxCollider2D>();
    registerType<CircleCollider2D>();
}

}  // namespace engine
