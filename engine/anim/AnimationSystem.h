#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/FrameSystem.h"

namespace engine {

class AnimationController;
class World;

// Advances the active and enabled controllers of the current world in the frame loop's
// animation step, in the order they were enabled. Controllers add themselves when enabled
// and leave when disabled or deleted; one system is made on first use and joins the world.
class AnimationSystem : public FrameSystem {
public:
    static void add(AnimationController& controller);
    static void remove(AnimationController& controller);
    // The system of the current world, or nullptr when no controller has been enabled in it.
    static AnimationSystem* ofCurrentWorld();

    void animate(float deltaTime) override;
    int frameOrder() const override { return kAnimation; }
    std::size_t controllerCount() const;

private:
    static AnimationSystem& forCurrentWorld();

    World* world_ = nullptr;
    std::vector<AnimationController*> controllers_;
    bool animating_ = false;
    bool hasGaps_ = false;  // controllers that left during animate() left a null slot
};

}  // namespace engine
