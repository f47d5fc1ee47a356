#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/FrameSystem.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavMeshBake.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavAgent;
class NavCrowd;
class NavMeshSource;
class World;

// The navigation of one engine World, made on first use: the navigation mesh built from the
// active NavMeshSources of the loaded scenes, the queries on it, and the crowd of NavAgents,
// which moves on every fixed physics step.
//
// There is no mesh until rebuild() is called (NavMeshBuilder does it for a scene). Rebuilding
// replaces the mesh at once; agents stay where they are and keep their destinations.
class NavMeshWorld : public FrameSystem {
public:
    // Agents that can walk at the same time; further agents wait off the mesh (logged).
    static constexpr int kMaxAgents = 64;

    // The system of the current world, made on first use.
    static NavMeshWorld& forCurrentWorld();
    // The system of the current world, or nullptr when none was made yet.
    static NavMeshWorld* ofCurrentWorld();

    ~NavMeshWorld() override;
    int frameOrder() const override { return kNavigation; }

    const NavBuildSettings& settings() const { return settings_; }
    // Used by the next rebuild.
    void setSettings(const NavBuildSettings& settings) { settings_ = settings; }

    // Builds the mesh from the sources that are active and enabled now. Returns whether a
    // mesh exists afterwards; on failure (bad settings, nothing walkable, a broken source) the
    // reason is logged as an error and kept in lastError(), and there is no mesh. A broken
    // source is skipped and named in the log; the others still build.
    bool rebuild();
    // Drops the mesh; agents wait off the mesh.
    void clear();

    bool hasMesh() const { return mesh_ != nullptr; }
    int polygonCount() const { return polygonCount_; }
    const std::string& lastError() const { return lastError_; }
    // A source was enabled, disabled or changed since the last rebuild (or none was made).
    bool sourcesChanged() const { return sourcesChanged_; }
    std::size_t sourceCount() const { return sources_.size(); }
    std::size_t agentCount() const;

    // The point of the mesh nearest `point` within `maxDistance` metres (straight line), or
    // nothing when no polygon is that near or there is no mesh.
    std::optional<glm::vec3> samplePosition(glm::vec3 point, float maxDistance) const;

    void physicsStep(float fixedDelta) override;

    // ---- for sources, agents and the crowd ----
    void addSource(NavMeshSource& source);
    void removeSource(NavMeshSource& source);
    void markSourcesChanged() { sourcesChanged_ = true; }
    NavCrowd& crowd() { return *crowd_; }
    const NavCrowd& crowd() const { return *crowd_; }
    // The polygon nearest `point` whose nearest point lies within the half extents (a box
    // about `point`), with that point; 0 when none.
    unsigned int findNearest(glm::vec3 point, glm::vec3 halfExtents, glm::vec3* nearest) const;
    dtNavMeshQuery* query() const { return query_; }
    const dtQueryFilter& filter() const { return *filter_; }

private:
    NavMeshWorld();
    void setMesh(NavMeshPtr mesh, int polygonCount);

    World* engineWorld_ = nullptr;
    NavBuildSettings settings_;
    NavMeshPtr mesh_;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<NavMeshSource*> sources_;
    int polygonCount_ = 0;
    std::string lastError_;
    bool sourcesChanged_ = true;
};

}  // namespace engine
