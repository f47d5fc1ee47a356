/*
 * Finds the world positions of a chunk's hooks and shifts the whole chunk until one hook meets a
 * given point, so pieces can be chained end to end.
 */
#include "game/race/TerrainChunk.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace BrumelGame {

namespace {

glm::vec3 hookPosition(const engine::Ref<engine::SceneObject>& hook, const TerrainChunk& chunk) {
    if (const engine::SceneObject* object = hook.get())
        return object->transform().position();
    return chunk.transform().position();
}

}  // namespace

void TerrainChunk::describe(engine::TypeInfo<TerrainChunk>& t) {
    t.field("_rightHook", &TerrainChunk::_rightHook).field("_leftHook", &TerrainChunk::_leftHook);
}

glm::vec3 TerrainChunk::RightHook() const {
    return hookPosition(_rightHook, *this);
}

glm::vec3 TerrainChunk::LeftHook() const {
    return hookPosition(_leftHook, *this);
}

void TerrainChunk::ConnectTo(glm::vec3 aToHook, Side aToHookSide) {
    engine::Transform& own = transform();
    switch (aToHookSide) {
        case Side::Right:
            // The offset from hook to root is kept: with the root at x 10, its left hook at 4 and
            // the target at 50, the root goes to 56.
            own.setPosition(aToHook + (own.position() - LeftHook()));
            break;
        case Side::Left:
            own.setPosition(aToHook + (own.position() - RightHook()));
            break;
    }
}

}  // namespace BrumelGame
