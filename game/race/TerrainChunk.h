#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGame {

// Which of a chunk's hooks a point is (ConnectTo).
enum class Side { Left = 0, Right = 1 };

// The root of a race track piece. Its left hook attaches to the previous piece's right hook;
// the next piece attaches to its right hook. Chunks move but never turn.
class TerrainChunk : public engine::Behaviour {
    ENGINE_TYPE("BrumelGame::TerrainChunk", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<TerrainChunk>& t);

    engine::Ref<engine::SceneObject> _rightHook;  // where the next chunk attaches
    engine::Ref<engine::SceneObject> _leftHook;   // what attaches to the previous chunk

    // World positions of the hooks; the chunk's own position for a hook that is not set.
    glm::vec3 RightHook() const;
    glm::vec3 LeftHook() const;

    // Moves the chunk (all three axes) so that one of its hooks lands on `aToHook`: with
    // Right the left hook (the chunk goes to the right of that point), with Left the right
    // hook. Any other value moves nothing.
    void ConnectTo(glm::vec3 aToHook, Side aToHookSide);
};

}  // namespace BrumelGame
