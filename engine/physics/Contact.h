#pragma once

#include <array>

#include <glm/vec3.hpp>

namespace engine {

class Body;
class Collider;

// One point where two colliders touch, as seen from the receiving side.
struct ContactPoint {
    glm::vec3 point{0.0f};    // world position, midway between the two surfaces
    glm::vec3 normal{0.0f};   // unit vector from the other collider towards the receiving one
    float separation = 0.0f;  // gap between the surfaces along the normal; negative when they
                              // overlap
};

// A touching pair of solid colliders, as seen from one of them. Handed to onContactBegan,
// onContactStayed and onContactEnded; the pointers are valid during the call only.
struct Contact {
    static constexpr int kMaxPoints = 4;

    Collider* collider = nullptr;      // the other collider
    Collider* thisCollider = nullptr;  // the receiving side's own collider
    Body* body = nullptr;              // the other collider's body, if any
    Body* thisBody = nullptr;          // the receiving collider's body, if any
    // The other body's velocity minus this one's (metres per second), as they met: dynamic
    // bodies before the step solved the contact, kinematic bodies as moved in the step.
    glm::vec3 relativeVelocity{0.0f};
    // A box resting on the ground reads normals of +Y; the ground reads -Y. No points when
    // the pair stopped touching.
    std::array<ContactPoint, kMaxPoints> points{};
    int pointCount = 0;
};

}  // namespace engine
