/*
 * Searches from the touched object upwards through its parents, never down into children.
 */
#include "game/props/PropRunner.h"

#include "engine/core/SceneObject.h"

namespace BrumelGame {

PropRunner* PropRunner::Find(const engine::SceneObject& touched) {
    return touched.getComponentInParent<PropRunner>(/*includeInactive*/ true);
}

}  // namespace BrumelGame
