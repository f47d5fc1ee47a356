#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"

class b2World;
class b2Body;

namespace engine {

class Body2D;
class Collider2D;
class World;

// The 2D physics of one engine World, made when the first body or collider is enabled in it.
// Each fixed step it pushes moved transforms to the bodies, steps, writes the moving bodies'
// poses back, and buffers contact and trigger events; deliverPhysicsEvents then calls the
// hooks of the behaviours on each collider's object and on its body's object, once per pair
// and step (a hook that throws is logged and the others are still called). Pairs that stop because
// a collider or body is removed end silently.
class Physics2DWorld : public FrameSystem {
public:
    // The system of the current world, made on first use.
    static Physics2DWorld& forCurrentWorld();
    // The system of the current world, or nullptr when none was made yet.
    static Physics2DWorld* ofCurrentWorld();

    ~Physics2DWorld() override;
    int frameOrder() const override { return kPhysics2D; }

    glm::vec2 gravity() const;
    void setGravity(glm::vec2 gravity);
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }

    void physicsStep(float fixedDelta) override;
    void deliverPhysicsEvents() override;

    // ---- for bodies and colliders ----
    void addBody(Body2D& body);
    void removeBody(Body2D& body, bool reattach);
    void addCollider(Collider2D& collider);
    void removeCollider(Collider2D& collider);
    void rebuild(Collider2D& collider);
    b2World& handle() { return *world_; }

    enum class EventKind { Began, Stayed, Ended };
    struct Event {
        EventKind kind = EventKind::Began;
        bool trigger = false;
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        glm::vec2 normal{0.0f};  // from a towards b
        std::array<glm::vec2, 2> points{};
        int pointCount = 0;
    };
    // Called by the contact listener during a step.
    void record(EventKind kind, void* contact);

private:
    class Listener;
    struct Pair {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        friend bool operator==(const Pair&, const Pair&) = default;
    };

    Physics2DWorld();
    void attach(Collider2D& collider);
    void detach(Collider2D& collider);
    void reattachAll();
    void pushTransforms(float fixedDelta);
    void pullTransforms();
    void collectStayed();
    void updateKinematicTriggers();
    void deliver(const Event& event, bool fromA);

    World* engineWorld_ = nullptr;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<Body2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Event> events_;
    std::vector<Event> delivering_;     // the events whose hooks are being called
    std::vector<void*> begunThisStep_;  // b2Contact*, sorted before use
    // Trigger overlaps between two non-dynamic bodies, which the solver does not track.
    std::vector<Pair> overlaps_;
    std::vector<Pair> previousOverlaps_;
    bool stepping_ = false;
};

}  // namespace engine
