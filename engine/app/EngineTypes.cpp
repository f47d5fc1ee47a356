/*
 * Registers the engine's component types in one call. The core and 2D physics types are named here
 * directly, while animation, 3D physics, navigation, rendering, effects, UI and audio each bring
 * their own through a register function.
 */
#include "engine/app/EngineTypes.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/effects/EffectTypes.h"
#include "engine/ui/UiTypes.h"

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
    // Installs a loader, unlike the component types around it, which go through registerType.
    Template::registerLoader();
    registerAnimationTypes();
    registerType<Body2D>();
    registerType<BoxCollider2D>();
    registerType<CircleCollider2D>();
    registerPhysicsTypes();
    registerNavTypes();
    registerRenderTypes();
    registerEffectTypes();
    registerUiTypes();
    registerAudioTypes();
}

}  // namespace engine
