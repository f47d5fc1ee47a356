#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class NavMeshWorld;

// Steers its scene object over the world's navigation mesh towards a destination, keeping
// clear of walls and of the other agents. Agents move on fixed physics steps, after the
// behaviours' onPhysicsStep hooks; a physics step is 1 / 50 s unless Time says otherwise.
//
// An agent joins the world's crowd (at most NavMeshWorld::kMaxAgents) while it is active and
// enabled and a navigation mesh exists: it is placed on the nearest polygon within
// kSearchRadius across and kSearchHeight up or down of its object. An agent enabled before
// the mesh is built, or standing off the mesh, waits and joins as soon as it can. A rebuilt
// mesh keeps every agent where it was, with its destination. Disabling or destroying the
// agent takes it out of the crowd and forgets its destination.
//
// With updatePosition on, the agent places its object after every step (height included);
// with it off the agent still simulates (nextPosition) and the object stays where the game
// puts it. Either way, when the game moves the object (a finger, physics, a respawn) the agent
// follows it along the mesh, or jumps there when the mesh path is blocked.
class NavAgent : public Behaviour {
    ENGINE_TYPE("engine::NavAgent", engine::Behaviour)
public:
    // The box, around a destination or an object, in which the nearest polygon is looked for:
    // this far across in x and z, and this far up or down.
    static constexpr float kSearchRadius = 1.0f;
    static constexpr float kSearchHeight = 2.0f;

    ~NavAgent() override;
    static void describe(TypeInfo<NavAgent>& t);

    // Heads for the point of the mesh nearest `point` (within the search box) and returns
    // true. Returns false and keeps the previous destination when no polygon is that near,
    // when there is no mesh, or when the agent is not active and enabled. The path is found
    // during the next physics step; a destination that cannot be reached leads to the
    // reachable point nearest to it.
    bool setDestination(glm::vec3 point);
    // The accepted destination (on the mesh); the object's position when there is none.
    glm::vec3 destination() const;
    bool hasDestination() const { return hasDestination_; }
    // Forgets the destination; the agent brakes and stands.
    void resetPath();

    // Metres along the path from the agent to the end of its path, read at any time:
    // 0 without a destination; while the path is being found, the part found so far plus the
    // straight line from its end to the destination; straight-line distance while the agent
    // is off the mesh. Exact for paths of up to 64 corners, a lower bound beyond.
    float remainingDistance() const;
    // A path to the destination (or to the reachable point nearest it) is known.
    bool hasPath() const;
    // The path is still being searched for.
    bool pathPending() const;
    // The agent is in the crowd, on a polygon.
    bool isOnNavMesh() const;

    // Moves the agent at once to the point of the mesh nearest `position` (within the
    // search box), keeping its destination; with updatePosition the object goes there too.
    // Returns false and changes nothing when no polygon is that near or there is no mesh.
    bool warp(glm::vec3 position);

    // The simulated position (the object's, while off the mesh).
    glm::vec3 nextPosition() const;
    // Metres per second: the actual velocity, and the one the path asks for before other
    // agents are avoided. Zero while off the mesh.
    glm::vec3 velocity() const;
    glm::vec3 desiredVelocity() const;

    // Top speed, metres per second (default 3.5).
    float speed() const { return speed_; }
    void setSpeed(float metresPerSecond) { speed_ = metresPerSecond; }
    // How fast the agent speeds up and brakes, metres per second squared (default 8).
    float acceleration() const { return acceleration_; }
    void setAcceleration(float metresPerSecondSquared) { acceleration_ = metresPerSecondSquared; }
    // How fast updateRotation turns the object, degrees per second (default 120).
    float angularSpeed() const { return angularSpeed_; }
    void setAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    // The agent brakes once its remaining distance is at most this, metres (default 0: it
    // slows down over the last two radii and stops on the destination).
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float metres) { stoppingDistance_ = metres; }
    // Size for avoiding other agents, metres (defaults 0.5 and 2). Clearance from walls comes
    // from the mesh's build settings.
    float radius() const { return radius_; }
    void setRadius(float metres) { radius_ = metres; }
    float height() const { return height_; }
    void setHeight(float metres) { height_ = metres; }

    // A stopped agent brakes and stands, keeping its destination and path; it goes on when
    // the flag is cleared. Not saved in files (default false).
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped) { stopped_ = stopped; }
    // Whether the agent places its object after each step (default true).
    bool updatePosition() const { return updatePosition_; }
    void setUpdatePosition(bool on) { updatePosition_ = on; }
    // Whether the agent turns its object about world up to face where it moves (default
    // true). Turning sets the rotation to a pure heading.
    bool updateRotation() const { return updateRotation_; }
    void setUpdateRotation(bool on) { updateRotation_ = on; }

    void onEnabled() override;
    void onDisabled() override;

private:
    friend class NavCrowd;
    friend class NavMeshWorld;

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    bool stopped_ = false;

    // ---- kept by the crowd ----
    NavMeshWorld* world_ = nullptr;
    int slot_ = -1;  // index in the crowd, -1 while out of it
    bool hasDestination_ = false;
    glm::vec3 destination_{0.0f};
    glm::vec3 lastSeenPosition_{0.0f};  // the object's position after the last step
    bool reportedFull_ = false;
    mutable std::uint64_t remainingRevision_ = 0;
    mutable float remainingCache_ = 0.0f;
};

}  // namespace engine
