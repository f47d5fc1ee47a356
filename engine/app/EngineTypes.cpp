#include "engine/app/EngineTypes.h"

#include "engine/anim/AnimationTypes.h"

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/scene/Template.h"

namespace engine {

void registerEngineTypes() {
    registerType<Behaviour>();
    registerType<SceneObject>();
    Template::registerLoader();
    registerAnimationTypes();
}

}  // namespace engine
