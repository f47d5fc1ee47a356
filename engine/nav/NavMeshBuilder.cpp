#include "engine/nav/NavMeshBuilder.h"

#include "engine/nav/NavMeshWorld.h"

namespace engine {

void NavMeshBuilder::describe(TypeInfo<NavMeshBuilder>& t) {
    t.field("settings", &NavMeshBuilder::settings)
        .field("buildOnFirstFrame", &NavMeshBuilder::buildOnFirstFrame)
        .field("rebuildWhenSourcesChange", &NavMeshBuilder::rebuildWhenSourcesChange)
        .method("Rebuild", &NavMeshBuilder::rebuild);
}

bool NavMeshBuilder::rebuild() {
    NavMeshWorld& nav = NavMeshWorld::forCurrentWorld();
    nav.setSettings(settings);
    built_ = true;
    return nav.rebuild();
}

void NavMeshBuilder::onFirstFrame() {
    if (buildOnFirstFrame)
        rebuild();
}

void NavMeshBuilder::onAfterFrame() {
    if (!rebuildWhenSourcesChange)
        return;
    const NavMeshWorld* nav = NavMeshWorld::ofCurrentWorld();
    // Only once there is something to keep up to date, so a builder told not to build on its
    // first frame waits for the first build.
    if (nav && nav->sourcesChanged() && (built_ || nav->hasMesh()))
        rebuild();
}

}  // namespace engine
