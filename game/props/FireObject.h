#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "engine/scene/Template.h"

// A launcher for trying props out: each press of the primary pointer clones m_Object 1 unit in
// front of the launcher, pushes the clone's body forward with a force of m_Force, and
// destroys the clone 5 seconds later. Not for play: every shot is a new clone.
class FireObject : public engine::Behaviour {
    ENGINE_TYPE("FireObject", engine::Behaviour)
public:
    static constexpr float kCloneLifetime = 5.0f;  // seconds

    static void describe(engine::TypeInfo<FireObject>& t);

    engine::AssetRef<engine::Template> m_Object;
    float m_Force = 1.0f;  // newtons

    void onFrame() override;

private:
    engine::Routine DestroyLater(engine::Ref<engine::SceneObject> clone);
};
