#pragma once

#include <type_traits>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AnimationController;
}

namespace BrumelGame {

// What the game manager asks of the level's race controller (every level scene holds one,
// balance levels too). The controller derives from it and registers itself in its creation
// hook; the game manager reaches it only through Instance(), so a level without one, or one
// whose controller went with its scene, skips the race steps.
class LevelRace {
public:
    virtual ~LevelRace() = default;

    // Play was pressed: the runners learn about each other, the level objects are reset.
    virtual void PrepareToRace() = 0;
    // The countdown ended: every runner starts.
    virtual void StartRace() = 0;
    // The countdown after a revive ended: the player's runner goes on.
    virtual void ContinueRace() = 0;

    // The player's runner, or nullptr in levels without one (balance levels).
    virtual engine::Behaviour* playerRunner() = 0;
    // The animation controller of the player's runner, or nullptr.
    virtual engine::AnimationController* playerAnimator() = 0;
    // Puts the player's runner back where it last stood on the ground.
    virtual void ReturnPlayerToLastGoodPosition() = 0;

    // The registered controller while it exists, else nullptr.
    static LevelRace* Instance();

    // Registers `controller` unless a living controller is registered (the first one of a
    // level wins). Returns whether it was registered.
    template <typename T>
    static bool Register(T& controller) {
        static_assert(std::is_base_of_v<engine::Behaviour, T> && std::is_base_of_v<LevelRace, T>,
                      "a race controller is a behaviour that implements LevelRace");
        return registerBehaviour(controller);
    }

private:
    static bool registerBehaviour(engine::Behaviour& controller);
    static inline engine::Ref<engine::Behaviour> registered_;
};

}  // namespace BrumelGame
