#pragma once

#include "engine/core/TypeInfo.h"
#include "framework/utils/FollowCamera.h"

namespace BrumelGame {

// The game's chase camera. Steps every physics step (moveWithFixedUpdate) or every frame,
// and by default keeps its world y and z inside small limits.
class MySmoothFollow : public BrumelGameEngine::Utils::FollowCamera {
    ENGINE_TYPE("BrumelGame::MySmoothFollow", BrumelGameEngine::Utils::FollowCamera)
public:
    static void describe(engine::TypeInfo<MySmoothFollow>& t);

    bool clampMovement = true;  // hold the world y and z inside the limits after each move
    float clampMaxY = 2.0f;
    float clampMinY = -2.0f;
    float clampMaxZ = 2.0f;
    float clampMinZ = -2.0f;
    bool moveWithFixedUpdate = true;  // step in the physics step instead of every frame

    // Frame mode: the frame time is already scaled, and the step scales it once more, so the
    // time scale counts twice there.
    void onFrame() override;
    void onPhysicsStep() override;

private:
    void step(float elapsed);
};

}  // namespace BrumelGame
