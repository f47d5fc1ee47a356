#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGame {

// Pins its object to the left edge of the screen: before its first frame the object's world x
// becomes that of the main camera's viewport point (0.05, 0) at depth 18, 5 % of the screen
// width from the left. y and z stay. Without a main camera nothing moves.
class PositionText : public engine::Behaviour {
    ENGINE_TYPE("BrumelGame::PositionText", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<PositionText>&) {}

    void onFirstFrame() override;
};

}  // namespace BrumelGame
