/*
 * Runs the agents of one world on a Detour crowd and keeps their scene objects in step with it.
 * Agents stay in agents_ from add() to remove(), whether or not they hold a slot; slot_ is -1
 * while they wait, and each step tries again to place them. A step first takes in the game's moves
 * and settings for the agents, then updates the simulation once, then writes positions and
 * headings back. A change of mesh empties the simulation and places the listed agents anew.
 */
#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <cmath>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

namespace {

// Sizes the crowd's neighbour grid and the box in which it looks for a lost agent's polygon.
constexpr float kCrowdAgentRadius = 1.0f;
// A move of the object by the game smaller than this is not a move.
constexpr float kMoveTolerance = 1e-4f;
// Slower than this the heading is left alone, so a braking agent does not spin.
constexpr float kTurnMinSpeed = 0.05f;
// Given to an agent when it is placed; applySettings() copies the existing parameters and so
// leaves these flags as they are.
constexpr unsigned char kUpdateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                       DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                                       DT_CROWD_OPTIMIZE_TOPO;

glm::vec3 toVec(const float* v) {
    return {v[0], v[1], v[2]};
}

glm::vec3 searchBox() {
    return {NavAgent::kSearchRadius, NavAgent::kSearchHeight, NavAgent::kSearchRadius};
}

// Height is left out so that an object held above or below the mesh surface does not count as
// blocked in follow().
float horizontalDistance(glm::vec3 a, glm::vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool pathInProgress(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Negative, NaN and infinite settings become 0 before they reach Detour, so a speed of -2 makes
// the agent stand still.
float nonNegative(float v) {
    return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f;
}

}  // namespace

NavCrowd::NavCrowd(NavMeshWorld& world) : world_(world) {
    // Waiting agents are listed as well, so the list can outgrow kMaxAgents; this is room set
    // aside, not a limit.
    agents_.reserve(NavMeshWorld::kMaxAgents * 2);
    carriedPositions_.reserve(NavMeshWorld::kMaxAgents * 2);
    carriedVelocities_.reserve(NavMeshWorld::kMaxAgents * 2);
}

NavCrowd::~NavCrowd() {
    // Agents can outlive the crowd; with world_ cleared, their later calls do nothing instead of
    // following a dangling pointer.
    for (NavAgent* agent : agents_) {
        agent->world_ = nullptr;
        agent->slot_ = -1;
    }
    dtFreeCrowd(crowd_);
}

void NavCrowd::setMesh(dtNavMesh* mesh) {
    carriedPositions_.clear();
    carriedVelocities_.clear();
    // Positions and velocities must be read before the old crowd is freed or set up again, and
    // before slot_ is cleared, since simulated() needs both. Entry i of the carried arrays belongs
    // to agents_[i].
    for (NavAgent* agent : agents_) {
        const dtCrowdAgent* sim = simulated(*agent);
        carriedPositions_.push_back(sim ? toVec(sim->npos) : agent->transform().position());
        carriedVelocities_.push_back(sim ? toVec(sim->vel) : glm::vec3(0.0f));
        agent->slot_ = -1;
    }
    touch();
    // Without a mesh the agents stay listed and keep their destinations, ready for the next mesh.
    if (!mesh) {
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    if (!crowd_)
        crowd_ = dtAllocCrowd();
    // init drops every agent of the old mesh.
    if (!crowd_ || !crowd_->init(NavMeshWorld::kMaxAgents, kCrowdAgentRadius, mesh)) {
        logError("navigation mesh: the crowd could not be set up");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    for (std::size_t i = 0; i < agents_.size(); ++i)
        place(*agents_[i], carriedPositions_[i], carriedVelocities_[i]);
}

void NavCrowd::add(NavAgent& agent) {
    // Adding an agent twice would have it stepped twice and leave a stale pointer behind its slot.
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end())
        return;
    agents_.push_back(&agent);
    agent.world_ = &world_;
    agent.slot_ = -1;
    agent.reportedFull_ = false;
    agent.lastSeenPosition_ = agent.transform().position();
    // Failure is not an error here: the agent stays listed without a slot and step() tries again.
    place(agent, agent.lastSeenPosition_, glm::vec3(0.0f));
    touch();
}

void NavCrowd::remove(NavAgent& agent) {
    // The slot is given up while slot_ still names it; otherwise Detour would go on simulating an
    // agent that is no longer listed.
    leave(agent);
    std::erase(agents_, &agent);
    agent.world_ = nullptr;
    touch();
}

void NavCrowd::leave(NavAgent& agent) {
    if (crowd_ && agent.slot_ >= 0)
        crowd_->removeAgent(agent.slot_);
    agent.slot_ = -1;
}

// ---- placing ----

bool NavCrowd::place(NavAgent& agent, glm::vec3 at, glm::vec3 velocity) {
    if (!crowd_)
        return false;
    glm::vec3 onMesh;
    if (!world_.findNearest(at, searchBox(), &onMesh))
        return false;
    dtCrowdAgentParams params{};
    params.radius = nonNegative(agent.radius_);
    params.height = std::max(nonNegative(agent.height_), 0.01f);
    params.maxAcceleration = nonNegative(agent.acceleration_);
    params.maxSpeed = nonNegative(agent.speed_);
    // Both ranges grow with the radius: a radius of 0.5 looks 6 m around for neighbours and walls
    // and shortens its path over 15 m.
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = kUpdateFlags;
    params.userData = &agent;
    const int slot = crowd_->addAgent(&onMesh.x, &params);
    if (slot < 0) {
        // step() retries a waiting agent every time, so the flag limits the message to one per
        // wait; a successful placing clears it.
        if (!agent.reportedFull_) {
            logError("NavAgent on '" + agent.sceneObject().path() + "': the crowd is full (" +
                     std::to_string(NavMeshWorld::kMaxAgents) +
                     " agents); it waits off the mesh until one leaves");
            agent.reportedFull_ = true;
        }
        return false;
    }
    agent.slot_ = slot;
    agent.reportedFull_ = false;
    dtCrowdAgent* sim = crowd_->getEditableAgent(slot);
    // A newly added agent starts at rest. Copying the velocity lets a runner keep its pace through
    // a mesh rebuild.
    dtVcopy(sim->vel, &velocity.x);
    // A new slot has no target, so the destination kept in the agent has to be requested again.
    requestDestination(agent);
    return true;
}

void NavCrowd::requestDestination(NavAgent& agent) {
    touch();
    if (!crowd_ || agent.slot_ < 0)
        return;
    if (!agent.hasDestination_) {
        crowd_->resetMoveTarget(agent.slot_);
        return;
    }
    glm::vec3 onMesh;
    // Detour needs the polygon as well as the point, and polygon references belong to one mesh, so
    // the polygon is looked up anew from the stored position.
    const dtPolyRef ref = world_.findNearest(agent.destination_, searchBox(), &onMesh);
    if (!ref) {
        // Only after a rebuild took the ground away.
        agent.hasDestination_ = false;
        crowd_->resetMoveTarget(agent.slot_);
        return;
    }
    agent.destination_ = onMesh;
    crowd_->requestMoveTarget(agent.slot_, ref, &onMesh.x);
}

bool NavCrowd::warp(NavAgent& agent, glm::vec3 position) {
    if (!crowd_)
        return false;
    glm::vec3 onMesh;
    if (!world_.findNearest(position, searchBox(), &onMesh))
        return false;
    // The search above comes first so that a bad position changes nothing. Leaving before placing
    // frees the agent's own slot, which lets it warp even in a full crowd, and the new slot starts
    // with a fresh corridor and no speed.
    leave(agent);
    if (!place(agent, onMesh, glm::vec3(0.0f)))
        return false;
    if (agent.updatePosition_)
        agent.transform().setPosition(onMesh);
    // Recorded after the object may have moved, so the next follow() does not take the warp for a
    // move by the game.
    agent.lastSeenPosition_ = agent.transform().position();
    touch();
    return true;
}

// ---- stepping ----

void NavCrowd::step(float dt) {
    if (!crowd_)
        return;
    touch();
    // All agents are brought up to date before the single update, so that they avoid each other
    // from the same moment.
    for (NavAgent* agent : agents_) {
        if (agent->slot_ < 0) {
            agent->lastSeenPosition_ = agent->transform().position();
            if (!place(*agent, agent->lastSeenPosition_, glm::vec3(0.0f)))
                continue;
        }
        follow(*agent);
        // follow() gives the slot up when the object has left the mesh, so it is checked again.
        if (agent->slot_ >= 0)
            applySettings(*agent);
    }
    crowd_->update(dt, nullptr);
    touch();
    for (NavAgent* agent : agents_) {
        if (agent->slot_ >= 0)
            writeBack(*agent, dt);
    }
}

void NavCrowd::follow(NavAgent& agent) {
    const glm::vec3 now = agent.transform().position();
    const glm::vec3 before = agent.lastSeenPosition_;
    agent.lastSeenPosition_ = now;
    if (glm::distance(now, before) <= kMoveTolerance)
        return;
    // Moved by the game: slide the agent along the mesh to the object, or jump there when
    // the way along the mesh is blocked (a respawn, a push through a wall).
    dtCrowdAgent* sim = crowd_->getEditableAgent(agent.slot_);
    sim->corridor.movePosition(&now.x, world_.query(), &world_.filter());
    const glm::vec3 reached = toVec(sim->corridor.getPos());
    // With a radius of 0.5, ending within 0.5 m of the object counts as having followed it. An
    // object put 3 m behind a wall leaves the corridor at the wall, too far off, so a warp is
    // tried.
    if (horizontalDistance(reached, now) <= std::max(agent.radius_, 0.1f)) {
        // The simulation moves the corridor to npos in its update; left at the old value, npos
        // would drag the agent back.
        dtVcopy(sim->npos, &reached.x);
        return;
    }
    // Off the mesh (fallen, carried away): wait there rather than pull the object back.
    if (!warp(agent, now))
        leave(agent);
}

bool NavCrowd::shouldBrake(const NavAgent& agent) const {
    if (agent.stopped_)
        return true;
    if (!agent.hasDestination_ || !(agent.stoppingDistance_ > 0.0f))
        return false;
    const dtCrowdAgent* sim = simulated(agent);
    // Until the path is settled, the corridor's target may be just the end of a partial path, and
    // nearness to it says nothing about arrival.
    if (!sim || sim->targetState != DT_CROWDAGENT_TARGET_VALID)
        return false;
    // The path is never shorter than the straight line, so most steps end here.
    if (glm::distance(toVec(sim->npos), toVec(sim->corridor.getTarget())) > agent.stoppingDistance_)
        return false;
    // With a stopping distance of 2, a target 1.5 m away through a wall but 6 m along the path
    // passes the test above, and this one keeps the agent going.
    return remainingDistance(agent) <= agent.stoppingDistance_;
}

void NavCrowd::applySettings(NavAgent& agent) {
    const dtCrowdAgent* sim = crowd_->getAgent(agent.slot_);
    dtCrowdAgentParams params = sim->params;
    params.radius = nonNegative(agent.radius_);
    params.height = std::max(nonNegative(agent.height_), 0.01f);
    params.maxAcceleration = nonNegative(agent.acceleration_);
    // Braking is a top speed of 0: the target and path stay in place, so the agent goes on once
    // the reason is gone.
    params.maxSpeed = shouldBrake(agent) ? 0.0f : nonNegative(agent.speed_);
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    // Refers to the live parameters, so it must be compared before the update. The two ranges
    // depend on the radius alone and need no test of their own.
    const dtCrowdAgentParams& old = sim->params;
    if (params.radius != old.radius || params.height != old.height ||
        params.maxAcceleration != old.maxAcceleration || params.maxSpeed != old.maxSpeed)
        crowd_->updateAgentParameters(agent.slot_, &params);
}

void NavCrowd::writeBack(NavAgent& agent, float dt) {
    const dtCrowdAgent* sim = crowd_->getAgent(agent.slot_);
    Transform& t = agent.transform();
    if (agent.updatePosition_) {
        t.setPosition(toVec(sim->npos));
        // Remembering the position just written keeps follow() from seeing the agent's own step as
        // a move by the game.
        agent.lastSeenPosition_ = t.position();
    }
    if (!agent.updateRotation_)
        return;
    const glm::vec3 v = toVec(sim->vel);
    if (std::hypot(v.x, v.z) < kTurnMinSpeed)
        return;
    // Headings are measured from +z towards +x: moving along +z is 0 degrees, along +x is 90.
    const float wanted = glm::degrees(std::atan2(v.x, v.z));
    const glm::vec3 f = t.forward();
    // An object facing straight up or down has no heading to turn from, so it takes the wanted one
    // at once.
    const float current =
        std::hypot(f.x, f.z) > 1e-4f ? glm::degrees(std::atan2(f.x, f.z)) : wanted;
    const float maxTurn = nonNegative(agent.angularSpeed_) * dt;
    // The remainder picks the shorter way round: from 170 to -170 the difference of -340 becomes
    // 20. At 120 degrees per second and a step of 0.02 s, 2.4 of those are turned now.
    const float turn = std::clamp(std::remainder(wanted - current, 360.0f), -maxTurn, maxTurn);
    t.setRotation(glm::angleAxis(glm::radians(current + turn), glm::vec3(0.0f, 1.0f, 0.0f)));
}

// ---- readings ----

const dtCrowdAgent* NavCrowd::simulated(const NavAgent& agent) const {
    if (!crowd_ || agent.slot_ < 0)
        return nullptr;
    return crowd_->getAgent(agent.slot_);
}

float NavCrowd::pathLength(const dtCrowdAgent& sim) const {
    const float* start = sim.npos;
    const float* end = sim.corridor.getTarget();
    int count = 0;
    // Corners are written as x, y, z triples into straightPath_, a buffer shared by all calls, so
    // two measurements must not run at the same time even though the method is const.
    const dtStatus status = world_.query()->findStraightPath(
        start, end, sim.corridor.getPath(), sim.corridor.getPathCount(), straightPath_, nullptr,
        nullptr, &count, kMaxStraightPath, 0);
    if (dtStatusFailed(status) || count == 0)
        return dtVdist(start, end);
    // Adds up the legs between corners: from (0,0,0) by (3,0,0) to (3,0,4) gives 3 + 4 = 7, where
    // the straight line is 5.
    float length = dtVdist(start, straightPath_);
    for (int i = 1; i < count; ++i)
        length += dtVdist(&straightPath_[(i - 1) * 3], &straightPath_[i * 3]);
    // A full buffer may have cut the path short, so the rest is counted as a straight line; if the
    // last corner is the end, this adds 0.
    if (count == kMaxStraightPath)
        length += dtVdist(&straightPath_[(count - 1) * 3], end);
    return length;
}

float NavCrowd::remainingDistance(const NavAgent& agent) const {
    if (!agent.hasDestination_)
        return 0.0f;
    const dtCrowdAgent* sim = simulated(agent);
    if (!sim)
        return glm::distance(agent.transform().position(), agent.destination_);
    if (sim->state != DT_CROWDAGENT_STATE_WALKING)
        return glm::distance(toVec(sim->npos), agent.destination_);
    float length = pathLength(*sim);
    // With 4 m of path found and its end 6 m from the destination, the answer is 10. Once the
    // search is over nothing is added, so an unreachable destination counts down to 0 at the
    // reachable end.
    if (pathInProgress(sim->targetState))
        length += glm::distance(toVec(sim->corridor.getTarget()), agent.destination_);
    return length;
}

}  // namespace engine
