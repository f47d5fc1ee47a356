#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/AnimationController.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// One world exists at a time. A world torn down without hooks leaves this system behind with
// stale entries; it is replaced as soon as a controller is enabled in the next world. A plain
// pointer, never destroyed at exit, so controllers deleted late still find it.
AnimationSystem*& theSystem() {
    static AnimationSystem* system = nullptr;
    return system;
}

bool joined(const World& world, const FrameSystem* system) {
    const auto& systems = world.systems();
    return std::find(systems.begin(), systems.end(), system) != systems.end();
}

}  // namespace

AnimationSystem& AnimationSystem::forCurrentWorld() {
    World& world = World::current();
    auto& system = theSystem();
    if (!system || system->world_ != &world || !joined(world, system)) {
        delete system;
        system = new AnimationSystem();
        system->world_ = &world;
        system->controllers_.reserve(64);
        world.addSystem(*system);
    }
    return *system;
}

AnimationSystem* AnimationSystem::ofCurrentWorld() {
    World* world = World::currentOrNull();
    auto& system = theSystem();
    if (!world || !system || system->world_ != world || !joined(*world, system))
        return nullptr;
    return system;
}

void AnimationSystem::add(AnimationController& controller) {
    forCurrentWorld().controllers_.push_back(&controller);
}

void AnimationSystem::remove(AnimationController& controller) {
    auto& system = theSystem();
    if (!system)
        return;
    auto& list = system->controllers_;
    const auto it = std::find(list.begin(), list.end(), &controller);
    if (it == list.end())
        return;
    if (system->animating_) {
        *it = nullptr;
        system->hasGaps_ = true;
    } else {
        list.erase(it);
    }
}

void AnimationSystem::animate(float /*deltaTime*/) {
    animating_ = true;
    // By index: a track that activates an object may enable a controller, which appends.
    for (std::size_t i = 0; i < controllers_.size(); ++i) {
        AnimationController* controller = controllers_[i];
        if (!controller)
            continue;
        const bool realTime = controller->effectiveUpdateMode() == AnimationUpdateMode::RealTime;
        controller->advance(realTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
    animating_ = false;
    if (hasGaps_) {
        std::erase(controllers_, nullptr);
        hasGaps_ = false;
    }
}

std::size_t AnimationSystem::controllerCount() const {
    return controllers_.size() -
           static_cast<std::size_t>(std::count(controllers_.begin(), controllers_.end(), nullptr));
}

}  // namespace engine
