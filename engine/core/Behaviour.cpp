/*
 * Passes changes of the enabled flag and requests to start or stop routines on to the current
 * World.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::describe(TypeInfo<Behaviour>& t) {
    t.property("enabled", &Behaviour::enabled, &Behaviour::setEnabled);
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Before creation only the flag is stored, and no refresh is requested.
    if (created_)
        World::current().refreshBehaviour(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    // The object's activity is looked up only once the behaviour is enabled and created.
    return enabled_ && created_ && sceneObject().activeInHierarchy();
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    return World::current().routines().start(*this, std::move(routine));
}

void Behaviour::stopRoutine(const RoutineHandle& handle) {
    World::current().routines().stop(handle);
}

void Behaviour::stopAllRoutines() {
    World::current().routines().stopAllOwnedBy(id());
}

}  // namespace engine
