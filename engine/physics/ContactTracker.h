#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Contact.h"

class btCollisionDispatcher;

namespace engine {

class Collider;
class PhysicsWorld;

// Turns the solver's touching pairs into trigger and contact events. After each step it reads
// every contact manifold, groups the points by collider pair, and compares the pairs with the
// previous step's: new pairs began (entered), known ones stayed, missing ones ended (left).
// Events are buffered until deliver(), which calls the hooks of the behaviours on each
// collider's object and on its body's object; a hook that throws is logged and the others are
// still called. Storage is kept between steps, so a steady step does not touch the heap.
class ContactTracker {
public:
    ContactTracker();

    void collect(btCollisionDispatcher& dispatcher);
    // The collider left the world: its pairs end without events, and its buffered events are
    // dropped at delivery.
    void forget(const Collider& collider);
    void deliver(const PhysicsWorld& world);

private:
    struct PointData {
        glm::vec3 onA{0.0f};
        glm::vec3 onB{0.0f};
        glm::vec3 normalOnB{0.0f};  // on b's surface, pointing towards a
        float distance = 0.0f;
    };
    struct Touch {
        Collider* a = nullptr;  // created before b
        Collider* b = nullptr;
        bool trigger = false;
        int pointCount = 0;
        std::array<PointData, Contact::kMaxPoints> points{};
    };
    enum class Kind { Began, Stayed, Ended };
    struct Event {
        Kind kind = Kind::Began;
        bool trigger = false;
        Ref<Collider> a;
        Ref<Collider> b;
        glm::vec3 velocityA{0.0f};
        glm::vec3 velocityB{0.0f};
        int pointCount = 0;
        std::array<PointData, Contact::kMaxPoints> points{};
    };

    void addPoint(Collider* a, Collider* b, bool trigger, const PointData& point);
    void push(Kind kind, const Touch& touch);
    void deliver(const PhysicsWorld& world, const Event& event, bool fromA);

    std::vector<Touch> current_;
    std::vector<Touch> previous_;
    std::vector<Event> events_;
    std::vector<Event> delivering_;  // the events whose hooks are being called
};

}  // namespace engine
