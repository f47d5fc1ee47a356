#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace BrumelGame {

// One runner of the race as the run report shows it.
struct RunnerState {
    std::string name;
    bool player = false;  // the player's own runner
    float life = 0.0f;
    float maxLife = 0.0f;
    bool alive = true;
    int position = 0;  // place in the race, 1 first
};

// What a race level's controller tells about its runners. The race controller derives from
// it and registers itself in its creation hook; once its scene is gone Instance() reads null
// again, so outside a race level the report's "race" is null.
class RaceRunners {
public:
    virtual ~RaceRunners() = default;

    // Every runner of the race, the player's included, in any stable order.
    virtual void listRunners(std::vector<RunnerState>& out) const = 0;

    // The registered race while its controller exists, else nullptr.
    static RaceRunners* Instance();

    // Registers `controller` in place of any earlier one (a new level's race replaces the
    // last). `controller` is a behaviour that implements RaceRunners.
    template <typename T>
    static void Register(T& controller) {
        static_assert(std::is_base_of_v<engine::Behaviour, T> && std::is_base_of_v<RaceRunners, T>,
                      "a race is a behaviour that implements RaceRunners");
        registered_ = engine::Ref<engine::Behaviour>(&static_cast<engine::Behaviour&>(controller));
    }

private:
    static inline engine::Ref<engine::Behaviour> registered_;
};

}  // namespace BrumelGame
