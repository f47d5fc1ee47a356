#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Body.h"
#include "engine/physics/Contact.h"
#include "engine/physics/ShapeColliders.h"
#include "support/EngineTest.h"

namespace engine::tests {

constexpr float kStep = 0.02f;  // the default physics interval: one step per frame

// Writes every 3D physics hook it receives as "hook:otherObjectName" and keeps the contacts.
// `onEvent` (if set) runs after each note, for tests that act inside a hook.
class PhysicsRecorder : public Behaviour {
    ENGINE_TYPE("Test::PhysicsRecorder", engine::Behaviour)
public:
    std::vector<std::string> seen;
    std::vector<Contact> began;
    std::vector<Contact> stayed;
    std::function<void(const std::string&)> onEvent;

    void onTriggerEntered(Collider& c) override { note("entered", c); }
    void onTriggerStayed(Collider& c) override { note("stayed", c); }
    void onTriggerLeft(Collider& c) override { note("left", c); }
    void onContactBegan(const Contact& c) override {
        began.push_back(c);
        note("began", *c.collider);
    }
    void onContactStayed(const Contact& c) override {
        stayed.push_back(c);
        note("stayed", *c.collider);
    }
    void onContactEnded(const Contact& c) override { note("ended", *c.collider); }

    long count(const std::string& line) const { return std::count(seen.begin(), seen.end(), line); }

private:
    void note(const char* hook, const Collider& other) {
        const std::string line = std::string(hook) + ":" + other.sceneObject().name();
        seen.push_back(line);
        if (onEvent)
            onEvent(line);
    }
};

// Each physics step: moves its body by `step` through physics moves, or pushes it with `force`.
class PhysicsDriver : public Behaviour {
    ENGINE_TYPE("Test::PhysicsDriver", engine::Behaviour)
public:
    glm::vec3 step{0.0f};
    glm::vec3 force{0.0f};
    void onPhysicsStep() override {
        auto* body = getComponent<Body>();
        if (step != glm::vec3(0.0f))
            body->movePosition(body->position() + step);
        if (force != glm::vec3(0.0f))
            body->addForce(force);
    }
};

class PhysicsTest : public EngineTest {
protected:
    PhysicsTest() { world().createScene("Main"); }

    // One physics step per frame.
    void frames(int count, float frameTime = kStep) { EngineTest::frames(count, frameTime); }

    static SceneObject& box(const std::string& name, glm::vec3 at, glm::vec3 size,
                            Transform* parent = nullptr) {
        SceneObject& o = createObject(name, parent);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    static Body& addBody(SceneObject& o, bool kinematic = false) {
        Body& body = o.addComponent<Body>();
        body.setKinematic(kinematic);
        return body;
    }
};

}  // namespace engine::tests
