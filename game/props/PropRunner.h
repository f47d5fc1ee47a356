#pragma once

namespace engine {
class SceneObject;
}

namespace BrumelGame {

// A runner as the trigger props see it: the runner base implements it on the behaviour that
// holds the runner's life. A prop touched by a collider finds the runner on that collider's
// object or on one of its parents (a runner's capsule may sit on a child).
class PropRunner {
public:
    virtual ~PropRunner() = default;

    // Current life; the runner is alive while it is above 0.
    virtual int lifeLeft() const = 0;

    // The first behaviour implementing PropRunner on `touched` or its parents (active or
    // not), or nullptr.
    static PropRunner* Find(const engine::SceneObject& touched);
};

}  // namespace BrumelGame
