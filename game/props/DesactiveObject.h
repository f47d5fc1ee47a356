#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGame {

// Switches off whatever enters its trigger, whatever the tag (a catcher under the track for
// stray objects).
class DesactiveObject : public engine::Behaviour {
    ENGINE_TYPE("BrumelGame::DesactiveObject", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<DesactiveObject>&) {}

    void onTriggerEntered(engine::Collider& other) override;
};

}  // namespace BrumelGame
