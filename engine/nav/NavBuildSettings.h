#pragma once

#include <string>

#include "engine/core/TypeInfo.h"

namespace engine {

// How the navigation mesh is made from its sources. Units are metres and degrees. The
// defaults suit runners of 0.5 radius and 2 high on flat or gently sloped ground.
struct NavBuildSettings {
    ENGINE_ROOT_TYPE("engine::NavBuildSettings")

    // The mesh keeps this far from walls, edges and obstacles, so an agent of this radius
    // walking on it never overlaps them. Agents with a larger radius may brush walls.
    float agentRadius = 0.5f;
    // Ground with less free space above it than this is not walkable.
    float agentHeight = 2.0f;
    // Steps up or down of at most this height are walked over.
    float maxClimb = 0.4f;
    // Steepest walkable slope, degrees from the horizontal.
    float maxSlope = 45.0f;
    // Horizontal size of the voxels the geometry is sampled into: smaller follows the
    // geometry more closely and builds more slowly. The footprint of all sources may span
    // at most kMaxCellsPerSide cells per side.
    float cellSize = 0.25f;
    // Vertical size of the voxels.
    float cellHeight = 0.2f;

    static constexpr int kMaxCellsPerSide = 4096;

    static void describe(TypeInfo<NavBuildSettings>& t);

    // Empty when every value can be used, else a message naming the first bad field.
    std::string validate() const;
};

}  // namespace engine
