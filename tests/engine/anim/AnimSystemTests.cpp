// The animation system: which controllers the frame loop advances.

#include "AnimTestSupport.h"
#include "engine/anim/AnimationSystem.h"

namespace engine::tests {
namespace {

using AnimSystem = AnimTest;

// A looping state with no tracks or transitions, for tests that only need a controller to exist
// and be counted.
constexpr const char* kOneState = R"({"states": [{"name": "A", "length": 1, "loop": true}]})";

// The system is absent until the first controller appears in the world. Disabling a controller and
// deactivating its object both take it off the list at once, and enabling it puts it back.
TEST_F(AnimSystem, HoldsTheActiveAndEnabledControllersOnly) {
    EXPECT_EQ(AnimationSystem::ofCurrentWorld(), nullptr);
    AnimationController& first = controllerWith(kOneState);
    AnimationController& second = controllerWith(kOneState);
    AnimationSystem* system = AnimationSystem::ofCurrentWorld();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->controllerCount(), 2u);

    first.setEnabled(false);
    EXPECT_EQ(system->controllerCount(), 1u);
    second.sceneObject().setActive(false);
    EXPECT_EQ(system->controllerCount(), 0u);
    first.setEnabled(true);
    EXPECT_EQ(system->controllerCount(), 1u);
    destroy(first.sceneObject());
    // The count is read after a frame, so removal by destroy() may wait for the frame loop.
    frames(1);
    EXPECT_EQ(system->controllerCount(), 0u);
}

// Destroys an object the moment a track writes to it, as a listener reacting to a key might.
class DestroyingKind : public TrackKind {
public:
    // Static, because the registry owns the kind and the test has no other way to reach it.
    static inline SceneObject* victim = nullptr;
    int componentCount() const override { return 1; }
    glm::vec4 read(SceneObject&) const override { return glm::vec4(0.0f); }
    void write(SceneObject&, const glm::vec4&) const override {
        if (victim)
            destroyImmediate(*victim);
        // Cleared after use, so that later writes do not touch an object that is gone.
        victim = nullptr;
    }
};

// The first controller's track destroys the second one's object while the system is stepping. The
// first must still advance by both steps, to 0.2 of its 1 s length, and the count must drop to
// one. The kind is added before the definition is read, because the reader rejects unknown kinds.
TEST_F(AnimSystem, AControllerDestroyedDuringTheStepIsSkippedAndDropped) {
    TrackKinds::instance().add("destroying", std::make_unique<DestroyingKind>());
    AnimationController& first = controllerWith(R"({"states": [{"name": "A", "length": 1,
        "tracks": [{"kind": "destroying", "keys": [{"time": 0, "value": 0}]}]}]})");
    AnimationController& second = controllerWith(kOneState);
    DestroyingKind::victim = &second.sceneObject();
    seconds(0.2f);
    // A null victim proves that the track was written and the destruction took place.
    EXPECT_EQ(DestroyingKind::victim, nullptr);
    EXPECT_NEAR(first.normalizedTime(), 0.2f, 1e-4f);
    EXPECT_EQ(AnimationSystem::ofCurrentWorld()->controllerCount(), 1u);
}

}  // namespace
}  // namespace engine::tests
