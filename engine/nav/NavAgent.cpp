/*
 * Lets game code steer an agent and read back how it is doing. The agent holds settings and a
 * destination, while the moving state lives in the crowd of world_ and is looked up afresh by the
 * readings. NavCrowd::add sets world_ on enabling and NavCrowd::remove clears it, so a null world_
 * means the agent takes no part. An agent can also be listed without a simulated slot; position
 * readings then fall back to the object, and velocities to zero.
 */
#include "engine/nav/NavAgent.h"

#include <DetourCrowd.h>

#include "engine/core/Transform.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

NavAgent::~NavAgent() {
    // A world torn down without hooks: leave the crowd if its navigation still runs.
    if (world_ && world_ == NavMeshWorld::ofCurrentWorld())
        world_->crowd().remove(*this);
}

void NavAgent::describe(TypeInfo<NavAgent>& t) {
    t.field("speed", &NavAgent::speed_, FieldHints{.unit = "m/s"})
        .field("acceleration", &NavAgent::acceleration_, FieldHints{.unit = "m/s2"})
        .field("angularSpeed", &NavAgent::angularSpeed_, FieldHints{.unit = "deg/s"})
        .field("stoppingDistance", &NavAgent::stoppingDistance_, FieldHints{.unit = "m"})
        .field("radius", &NavAgent::radius_, FieldHints{.unit = "m"})
        .field("height", &NavAgent::height_, FieldHints{.unit = "m"})
        .field("updatePosition", &NavAgent::updatePosition_)
        .field("updateRotation", &NavAgent::updateRotation_)
        .field("isStopped", &NavAgent::stopped_, Usage::Runtime);
}

void NavAgent::onEnabled() {
    NavMeshWorld::forCurrentWorld().crowd().add(*this);
}

void NavAgent::onDisabled() {
    hasDestination_ = false;
    if (world_)
        world_->crowd().remove(*this);
}

bool NavAgent::setDestination(glm::vec3 point) {
    if (!world_ || !world_->hasMesh())
        return false;
    // The result goes into a local first, so a failed search leaves the previous destination
    // untouched. Over flat ground a point 1.5 m up is accepted and snapped down, one 3 m up is
    // refused.
    glm::vec3 onMesh;
    if (!world_->findNearest(point, {kSearchRadius, kSearchHeight, kSearchRadius}, &onMesh))
        return false;
    hasDestination_ = true;
    destination_ = onMesh;
    // An agent still waiting for a slot keeps the destination; the crowd sends it on when it
    // places the agent.
    world_->crowd().requestDestination(*this);
    return true;
}

glm::vec3 NavAgent::destination() const {
    return hasDestination_ ? destination_ : transform().position();
}

void NavAgent::resetPath() {
    hasDestination_ = false;
    if (world_)
        world_->crowd().requestDestination(*this);
}

float NavAgent::remainingDistance() const {
    if (!hasDestination_)
        return 0.0f;
    if (!world_)
        return 0.0f;
    const NavCrowd& crowd = world_->crowd();
    // Measuring walks the whole path, so the result is reused until the crowd's revision changes.
    if (remainingRevision_ != crowd.revision()) {
        remainingCache_ = crowd.remainingDistance(*this);
        remainingRevision_ = crowd.revision();
    }
    return remainingCache_;
}

bool NavAgent::hasPath() const {
    const dtCrowdAgent* sim = world_ ? world_->crowd().simulated(*this) : nullptr;
    return hasDestination_ && sim && sim->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavAgent::pathPending() const {
    const dtCrowdAgent* sim = world_ ? world_->crowd().simulated(*this) : nullptr;
    // An agent with a destination but no slot gets false here and from hasPath() too, so both
    // being false does not mean it has arrived.
    if (!hasDestination_ || !sim)
        return false;
    return sim->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           sim->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           sim->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavAgent::isOnNavMesh() const {
    const dtCrowdAgent* sim = world_ ? world_->crowd().simulated(*this) : nullptr;
    // Having a slot is not enough: Detour keeps agents that lost their polygon in another state.
    return sim && sim->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavAgent::warp(glm::vec3 position) {
    return world_ && world_->crowd().warp(*this, position);
}

glm::vec3 NavAgent::nextPosition() const {
    const dtCrowdAgent* sim = world_ ? world_->crowd().simulated(*this) : nullptr;
    return sim ? glm::vec3(sim->npos[0], sim->npos[1], sim->npos[2]) : transform().position();
}

glm::vec3 NavAgent::velocity() const {
    const dtCrowdAgent* sim = world_ ? world_->crowd().simulated(*this) : nullptr;
    return sim ? glm::vec3(sim->vel[0], sim->vel[1], sim->vel[2]) : glm::vec3(0.0f);
}

glm::vec3 NavAgent::desiredVelocity() const {
    const dtCrowdAgent* sim = world_ ? world_->crowd().simulated(*this) : nullptr;
    return sim ? glm::vec3(sim->dvel[0], sim->dvel[1], sim->dvel[2]) : glm::vec3(0.0f);
}

}  // namespace engine
