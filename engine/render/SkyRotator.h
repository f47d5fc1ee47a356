#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace engine::render {

// Turns the scene's sky slowly: while rotating, the current sky material's "_Rotation"
// parameter grows by `speed` degrees per second of game time (so it stops with a time scale
// of 0), wrapped into [0, 360). It starts still unless the file says otherwise; level code
// switches it with toggleRotation(). With no sky in the scene it does nothing.
//
// File fields: "rotating" (default false), "speed" (degrees per second, default 1).
class SkyRotator : public Behaviour {
    ENGINE_TYPE("engine::render::SkyRotator", engine::Behaviour)
public:
    static void describe(TypeInfo<SkyRotator>& t);

    bool rotating = false;
    float speed = 1.0f;

    void toggleRotation() { rotating = !rotating; }
    void setRotating(bool on) { rotating = on; }

    void onFrame() override;
};

}  // namespace engine::render
