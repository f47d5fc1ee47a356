// The level object base: bumps reach the object's own 2D body only, and the abstract base is
// known to files by name.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeDesc.h"
#include "engine/core/World.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "framework/level/LevelObjectBase.h"
#include "support/EngineTest.h"

namespace BrumelGameEngine {
namespace {

// Bumps a level object in three arrangements of bodies, steps the 2D world and compares the
// resulting speeds; a second test looks the abstract base up in the type registry. Flame gives
// Init and Respawn empty bodies so that the base can be put on an object at all. Frames are run
// with kStep, which lets the expected speed be worked out by hand.
constexpr float kStep = 0.02f;  // one physics step a frame

class Flame : public LevelObjectBase {
    ENGINE_TYPE("Test::Flame", BrumelGameEngine::LevelObjectBase)
public:
    void Init() override {}
    void Respawn() override {}
};

class LevelObjects : public engine::tests::EngineTest {
protected:
    LevelObjects() { registerLevelTypes(); }

    static engine::Body2D& addBody(engine::SceneObject& o) {
        o.addComponent<engine::BoxCollider2D>();
        return o.addComponent<engine::Body2D>();
    }
};

// A force of 10 for one step of 0.02 s on a body of mass 1 gives a speed of 0.2.
TEST_F(LevelObjects, BumpPushesTheObjectsOwnBodyForOneStepAndNothingElse) {
    struct Case {
        const char* name;
        bool ownBody;
        bool childBody;
        float expectedSpeed;
    };
    const Case cases[] = {
        {"its own body", true, false, 10.0f * kStep},  // force / mass * step
        {"no body at all", false, false, 0.0f},
        {"a body on a child only", false, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& o = engine::createObject("Flame");
        auto& flame = o.addComponent<Flame>();
        engine::Body2D* own = c.ownBody ? &addBody(o) : nullptr;
        // The child exists in each case and hangs below the flame, so a search that went down the
        // hierarchy would find its body and move it.
        engine::SceneObject& child = engine::createObject("Child", &o.transform());
        engine::Body2D* childBody = c.childBody ? &addBody(child) : nullptr;
        // With gravity off, the bump is the only thing that can set a body moving.
        engine::Physics2DWorld::forCurrentWorld().setGravity({0.0f, 0.0f});

        flame.Bump({10.0f, 0.0f});
        frames(1, kStep);
        if (own) {
            EXPECT_NEAR(own->velocity().x, c.expectedSpeed, 1e-4f);
        }
        if (childBody) {
            EXPECT_EQ(childBody->velocity().x, 0.0f);
        }
        // A second step without a new bump: the speed must stay at 0.2, where a force applied
        // again would make it 0.4.
        frames(1, kStep);
        if (own) {
            EXPECT_NEAR(own->velocity().x, c.expectedSpeed, 1e-4f)
                << "a force, not a push per step";
        }
        EXPECT_EQ(o.getComponent<engine::Body2D>(), own) << "no body made on demand";
        EXPECT_TRUE(log.lines().empty());
        // Removed at once, so the next case does not share the world with these bodies.
        engine::destroyImmediate(o);
    }
}

// Reads the registry entry and its flags only; no object is made here.
TEST_F(LevelObjects, TheAbstractBaseIsKnownByNameButCannotBeMadeFromAFile) {
    const engine::TypeDesc* base =
        engine::TypeRegistry::instance().find("BrumelGameEngine::LevelObjectBase");
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->isComponent());
    EXPECT_TRUE(base->isAbstract());
}

}  // namespace
}  // namespace BrumelGameEngine
