#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"
#include "engine/nav/NavBuildSettings.h"

namespace engine {

// Builds the world's navigation mesh for a scene: with its settings, in its first frame, and
// again at the end of any frame in which sources were enabled, disabled or changed (a track
// assembled from pooled chunks gets its mesh in the frame it is laid out). Agents already
// walking keep going on the new mesh. Moving a source's object alone does not rebuild: call
// rebuild() after moving walkable geometry.
class NavMeshBuilder : public Behaviour {
    ENGINE_TYPE("engine::NavMeshBuilder", engine::Behaviour)
public:
    static void describe(TypeInfo<NavMeshBuilder>& t);

    NavBuildSettings settings;
    // Build in the first frame (default true).
    bool buildOnFirstFrame = true;
    // Rebuild after frames in which the sources changed (default true).
    bool rebuildWhenSourcesChange = true;

    // Builds now with `settings`; returns whether a mesh exists afterwards.
    bool rebuild();

    void onFirstFrame() override;
    void onAfterFrame() override;

private:
    bool built_ = false;
};

}  // namespace engine
