#pragma once

#include <memory>
#include <string>

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"

class dtNavMesh;

namespace engine {

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavBakeResult {
    NavMeshPtr mesh;  // null when the build failed or nothing is walkable
    int polygonCount = 0;
    std::string error;  // why there is no mesh; empty on success
};

// Voxelises the geometry and turns it into a one-tile navigation mesh whose polygons all
// pass the default query filter. Walkable triangles steeper than the settings' slope stay
// unwalkable; obstacles block the space they fill and remove the walkable ground under
// their footprint, and the walkable area keeps the agent radius from every edge.
NavBakeResult bakeNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings);

}  // namespace engine
