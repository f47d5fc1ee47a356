// The 2D wired trigger: which kinds of touch count, and the one-shot that holds until reset.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics2d/Collider2D.h"
#include "framework/core/FrameworkTypes.h"
#include "framework/level/ActionOnTrigger2D.h"
#include "support/EngineTest.h"

namespace BrumelGameEngine {
namespace {

// Calls the 2D trigger's touch hooks directly, without a physics step, and counts how many wired
// actions run. Calls2D sits on the same object as the trigger and offers In, Stay and Out by name,
// so that each can be wired to one of the three action lists. One test crosses the touch filter
// with the tag check, the other follows the one-shot latch through repeated touches and a reset.
class Calls2D : public engine::Behaviour {
    ENGINE_TYPE("Test::Calls2D", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<Calls2D>& t) {
        t.method("In", &Calls2D::In).method("Stay", &Calls2D::Stay).method("Out", &Calls2D::Out);
    }
    int in = 0, stay = 0, out = 0;
    void In() { ++in; }
    void Stay() { ++stay; }
    void Out() { ++out; }
};

class ActionOnTrigger2DTest : public engine::tests::EngineTest {
protected:
    ActionOnTrigger2DTest() {
        registerFrameworkTypes();
        engine::registerType<Calls2D>();
        world().createScene("Level");
    }
};

// Each row makes six trigger calls, three with the untagged crate and three with the player, and
// only the player's may count: hence 3 and not 6. Three contact calls with the player follow, so
// TRIGGER_AND_COLLIDER ends at 3 + 3 = 6 and TRIGGER_ONLY stays at 3.
TEST_F(ActionOnTrigger2DTest, TouchFromFiltersTriggersAndContactsAndTheTagMustMatch) {
    engine::SceneObject& player = engine::createObject("Player");
    player.setTag("Player");
    engine::Collider2D& playerShape = player.addComponent<engine::BoxCollider2D>();
    engine::SceneObject& crate = engine::createObject("Crate");
    engine::Collider2D& crateShape = crate.addComponent<engine::BoxCollider2D>();

    struct Row {
        ActionOnTrigger2D::eTouchFrom from;
        int triggerCalls, contactCalls;
    };
    for (const Row& row : {Row{ActionOnTrigger2D::eTouchFrom::TRIGGER_AND_COLLIDER, 3, 3},
                           Row{ActionOnTrigger2D::eTouchFrom::TRIGGER_ONLY, 3, 0},
                           Row{ActionOnTrigger2D::eTouchFrom::COLLIDER_ONLY, 0, 3}}) {
        SCOPED_TRACE(static_cast<int>(row.from));
        // A new zone with new counters for each row, so the totals start at 0. Zones of earlier
        // rows stay in the scene but get no calls.
        engine::SceneObject& object = engine::createObject("Zone");
        Calls2D& calls = object.addComponent<Calls2D>();
        ActionOnTrigger2D& zone = object.addComponent<ActionOnTrigger2D>();
        zone.tagToTest = "Player";
        zone.touchFrom = row.from;
        zone.actions.add(calls, "In");
        zone.actionsStay.add(calls, "Stay");
        zone.actionsOut.add(calls, "Out");
        // Reads the counters anew at each use, so the second check includes the trigger calls of
        // the first.
        auto total = [&] { return calls.in + calls.stay + calls.out; };

        for (engine::Collider2D* shape : {&crateShape, &playerShape}) {
            zone.onTrigger2DEntered(*shape);
            zone.onTrigger2DStayed(*shape);
            zone.onTrigger2DLeft(*shape);
        }
        EXPECT_EQ(total(), row.triggerCalls);
        engine::Contact2D bump;
        bump.collider = &playerShape;
        zone.onContact2DBegan(bump);
        zone.onContact2DStayed(bump);
        zone.onContact2DEnded(bump);
        EXPECT_EQ(total(), row.triggerCalls + row.contactCalls);
    }
}

// Three rounds of entering and leaving give in == 1 and out == 3, since the latch holds back the
// enter actions but not the leave actions. After Respawn the next entry counts again and in
// becomes 2.
TEST_F(ActionOnTrigger2DTest, AOneShotFiresOnceUntilResetWhileLeavingKeepsFiring) {
    engine::SceneObject& player = engine::createObject("Player");
    player.setTag("Player");
    engine::Collider2D& playerShape = player.addComponent<engine::CircleCollider2D>();
    engine::SceneObject& object = engine::createObject("Zone");
    Calls2D& calls = object.addComponent<Calls2D>();
    ActionOnTrigger2D& zone = object.addComponent<ActionOnTrigger2D>();
    zone.tagToTest = "Player";
    zone.oneShotAction = true;
    zone.actions.add(calls, "In");
    zone.actionsOut.add(calls, "Out");

    for (int i = 0; i < 3; ++i) {
        zone.onTrigger2DEntered(playerShape);
        zone.onTrigger2DLeft(playerShape);
    }
    EXPECT_EQ(calls.in, 1);
    EXPECT_EQ(calls.out, 3);
    // Leaving does not clear the latch, even after three times.
    EXPECT_TRUE(zone._triggered);
    zone.Respawn();
    zone.onTrigger2DEntered(playerShape);
    EXPECT_EQ(calls.in, 2);
}

}  // namespace
}  // namespace BrumelGameEngine
