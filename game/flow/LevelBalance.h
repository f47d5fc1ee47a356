#pragma once

#include <type_traits>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace BrumelGame {

// What the in-game header asks of a balance level's controller: its skip and ready buttons.
// The controller derives from it and registers itself in its creation hook. Race levels have
// none, so the header finds nothing there and keeps its skip button hidden.
class LevelBalance {
public:
    virtual ~LevelBalance() = default;

    // The header's skip button: the level is passed over.
    virtual void SkipLevel() = 0;
    // The header's ready button: placement ends and the countdown starts.
    virtual void Ready() = 0;

    // The registered controller while it exists, else nullptr.
    static LevelBalance* Instance();

    // Registers `controller` unless a living controller is registered (the first one of a
    // level wins). Returns whether it was registered.
    template <typename T>
    static bool Register(T& controller) {
        static_assert(std::is_base_of_v<engine::Behaviour, T> && std::is_base_of_v<LevelBalance, T>,
                      "a balance controller is a behaviour that implements LevelBalance");
        return registerBehaviour(controller);
    }

private:
    static bool registerBehaviour(engine::Behaviour& controller);
    static inline engine::Ref<engine::Behaviour> registered_;
};

}  // namespace BrumelGame
