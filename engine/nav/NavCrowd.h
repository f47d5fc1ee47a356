#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

class dtCrowd;
class dtNavMesh;
struct dtCrowdAgent;

namespace engine {

class NavAgent;
class NavMeshWorld;

// The world's crowd of agents on the current navigation mesh. Each step it places waiting
// agents, follows objects the game moved, passes on each agent's settings, advances the
// simulation and writes positions and headings back. No heap allocation once the agents
// have joined.
class NavCrowd {
public:
    explicit NavCrowd(NavMeshWorld& world);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // A new mesh (or none): every agent is placed again where it stood, with its destination.
    void setMesh(dtNavMesh* mesh);

    void add(NavAgent& agent);
    void remove(NavAgent& agent);
    std::size_t agentCount() const { return agents_.size(); }

    void step(float dt);

    // ---- for NavAgent ----
    // Sends the agent's destination (or its absence) to the crowd.
    void requestDestination(NavAgent& agent);
    bool warp(NavAgent& agent, glm::vec3 position);
    const dtCrowdAgent* simulated(const NavAgent& agent) const;
    float remainingDistance(const NavAgent& agent) const;
    // Bumped by every step and every change of a destination, so cached readings expire.
    std::uint64_t revision() const { return revision_; }
    void touch() { ++revision_; }

private:
    static constexpr int kMaxStraightPath = 64;

    bool place(NavAgent& agent, glm::vec3 at, glm::vec3 velocity);
    void leave(NavAgent& agent);
    void follow(NavAgent& agent);
    void applySettings(NavAgent& agent);
    bool shouldBrake(const NavAgent& agent) const;
    void writeBack(NavAgent& agent, float dt);
    float pathLength(const dtCrowdAgent& simulated) const;

    NavMeshWorld& world_;
    dtCrowd* crowd_ = nullptr;
    std::vector<NavAgent*> agents_;
    std::vector<glm::vec3> carriedPositions_;  // used while a new mesh is put in place
    std::vector<glm::vec3> carriedVelocities_;
    std::uint64_t revision_ = 1;
    mutable float straightPath_[kMaxStraightPath * 3] = {};
};

}  // namespace engine
